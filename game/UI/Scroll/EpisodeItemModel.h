#pragma once

#include <cstdint>
#include <string>

#include "engine/content/SpriteRef.h"
#include "engine/json/Json.h"

namespace game {

// One item of the episode carousel, authored with the lobby.
struct EpisodeItemModel {
    std::int32_t EpisodeId = 0;
    engine::SpriteRef Icon;
    std::string Title;
    std::string EpisodeInfo;
    bool IsLocked = false;
    // Relative to the streaming-assets folder; empty when the episode has no preview.
    std::string VideoPath;

    template <class V>
    void Fields(V& v) {
        v("EpisodeId", EpisodeId, engine::json::Required);
        v("Icon", Icon);
        v("Title", Title);
        v("EpisodeInfo", EpisodeInfo);
        v("IsLocked", IsLocked);
        v("VideoPath", VideoPath);
    }
};

}  // namespace game
