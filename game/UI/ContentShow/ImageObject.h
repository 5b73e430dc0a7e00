#pragma once

#include <cstdint>

#include "engine/content/SpriteRef.h"
#include "engine/json/JsonTraits.h"
#include "engine/math/Vec.h"

namespace game {

// Width and height in UI units.
struct ImageSize {
    float width = 0;
    float height = 0;

    engine::Vec2 ToVec2() const { return {width, height}; }

    template <class V>
    void Fields(V& v) {
        v("width", width, engine::json::Required);
        v("height", height, engine::json::Required);
    }
};

// A gallery photo: the full picture, the button's thumbnail, the size the picture is shown at and its
// unlock id (0: never locked).
struct ImageObject {
    engine::SpriteRef Image;
    engine::SpriteRef PreviewImage;
    ImageSize Size;
    std::int32_t ID = 0;

    template <class V>
    void Fields(V& v) {
        v("Image", Image, engine::json::Required);
        v("PreviewImage", PreviewImage, engine::json::Required);
        v("Size", Size, engine::json::Required);
        v("ID", ID, engine::json::Required);
    }
};

}  // namespace game
