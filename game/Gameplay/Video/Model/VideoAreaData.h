#pragma once

#include <string>

#include "engine/json/Json.h"

namespace game {

// The clip set of one area in the split-video scene, each a video path relative to the streaming-assets
// folder like every authored video ("ep1/split-1-smile.mp4"). `end` is authored with the others and
// played by no operation.
struct VideoAreaData {
    std::string idle;
    std::string smile;
    std::string smileReverse;
    std::string laughter;
    std::string end;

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
