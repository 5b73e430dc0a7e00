#pragma once

#include <cstdint>
#include <string>

#include "engine/content/SpriteRef.h"

namespace game {

// One area of the character with its clips (paths relative to the streaming-assets folder).
struct GirlAreaVideoData {
    std::string name;
    std::int32_t id = 0;
    std::string pathIdleVideo;
    std::string pathSmileVideo;
    std::string pathFinalVideo;
    engine::SpriteRef icon;
    bool showFace = false;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("id", id);
        v("pathIdleVideo", pathIdleVideo);
        v("pathSmileVideo", pathSmileVideo);
        v("pathFinalVideo", pathFinalVideo);
        v("icon", icon);
        v("showFace", showFace);
    }
};

}  // namespace game
