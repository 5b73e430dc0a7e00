#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/widgets/Link.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// A gallery tab's colouring: selected, its background takes selectedColor and its caption turns black.
class CollectionButtonAnimation : public engine::Component {
public:
    engine::Link<engine::Image> bgImage;
    engine::Link<engine::Text> text;
    engine::Color selectedColor = engine::Color::White();
    engine::Color unselectedColor = engine::Color::White();

    void Selected();
    void Unselected();
};

}  // namespace game
