#pragma once

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"
#include "game/Gameplay/Video/VideoClip.h"

namespace game {

// The clip set of one area in the split-video scene, each a content path ("StreamingAssets/ep1/…").
// `end` is authored with the others and played by no operation.
struct VideoAreaData {
    VideoClip idle;
    VideoClip smile;
    VideoClip smileReverse;
    VideoClip laughter;
    VideoClip end;

    template <class V>
    void Fields(V& v) {
        v("idle", idle, engine::json::Required);
        v("smile", smile, engine::json::Required);
        v("smileReverse", smileReverse, engine::json::Required);
        v("laughter", laughter, engine::json::Required);
        v("end", end, engine::json::Required);
    }
};

}  // namespace game

// A clip is written as its content path.
template <>
struct engine::json::Traits<game::VideoClip> {
    static std::string Expected() { return "a video content path string"; }
    static void Write(nlohmann::ordered_json& out, const game::VideoClip& value) { out = value.contentPath; }
    static void Read(const nlohmann::ordered_json& in, game::VideoClip& value) {
        if (!in.is_string())
            throw JsonError("", "expected a video content path string, found " + DescribeJsonValue(in));
        value.contentPath = in.get<std::string>();
    }
};
