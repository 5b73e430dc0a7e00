#pragma once

#include <cstdint>
#include <string>

#include "engine/content/SpriteRef.h"
#include "engine/json/JsonTraits.h"

namespace game {

// A gallery video: the button's preview picture, the small icon drawn on it, the video's path under
// StreamingAssets and its unlock id (0: never locked).
struct VideoObject {
    engine::SpriteRef Image;
    engine::SpriteRef Tool;
    std::string Path;
    std::int32_t ID = 0;

    template <class V>
    void Fields(V& v) {
        v("Image", Image, engine::json::Required);
        v("Tool", Tool);
        v("Path", Path, engine::json::Required);
        v("ID", ID, engine::json::Required);
    }
};

}  // namespace game
