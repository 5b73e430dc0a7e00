#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/json/Json.h"
#include "game/Gameplay/MiniGame/Tap/FreeplayProgressSettings.h"
#include "game/Gameplay/Video/Model/VideoAreaData.h"
#include "game/Kernel/Services/AudioKey.h"

namespace game {

// Which clip set the split-video scene plays for one area of one episode.
struct GestureVideoArea {
    std::int32_t episode = 0;
    std::int32_t area = 0;
    engine::AssetRef<VideoAreaData> videoAreaData;

    template <class V>
    void Fields(V& v) {
        v("episode", episode, engine::json::Required);
        v("area", area, engine::json::Required);
        v("videoAreaData", videoAreaData, engine::json::Required);
    }
};

// content/gameplay/gesture.json: what the two gesture scenes share (the bar's tuning and look, the
// patterns and the drawing surface's acceptance threshold) and the split-video scene's clip sets.
// The bar lists hold the look of every area at index 0; index 1 is the drag look, which no gesture
// area has.
struct GestureLayout {
    static constexpr std::string_view File = "gameplay/gesture.json";

    FreeplayProgressSettings progress;
    std::vector<std::string> progressBars;
    std::vector<std::string> colors;
    std::vector<std::string> startText;
    std::string marker;
    std::string patterns;
    float acceptThreshold = 0.75f;
    std::vector<GestureVideoArea> videoAreas;
    // The scene's music, by episode id (entry 0: episode 1); empty: the chapter's music plays on.
    std::vector<AudioKey> audioKeys;

    template <class V>
    void Fields(V& v) {
        v("FreeplayProgressSettings", progress, engine::json::Required);
        v("progressBars", progressBars, engine::json::Required);
        v("colors", colors, engine::json::Required);
        v("startText", startText, engine::json::Required);
        v("marker", marker, engine::json::Required);
        v("patterns", patterns, engine::json::Required);
        v("acceptThreshold", acceptThreshold, engine::json::Required);
        v("videoAreas", videoAreas, engine::json::Required);
        v("audioKeys", audioKeys);
    }

    // The clip set of the area, or null.
    const GestureVideoArea* FindVideoArea(std::int32_t episodeId, std::int32_t areaId) const {
        for (const GestureVideoArea& entry : videoAreas)
            if (entry.episode == episodeId && entry.area == areaId) return &entry;
        return nullptr;
    }
};

}  // namespace game
