#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/widgets/Link.h"

namespace engine {
class Image;
}

namespace game {

// One reward entry of the win popup: the reward's picture and its type's icon.
class WinPopupCollectionItem : public engine::Component {
public:
    // Authored.
    engine::Link<engine::Image> _contentImage;
    engine::Link<engine::Image> _typeImage;

    // Throws std::runtime_error naming the entry when a picture reference is missing.
    void Setup(const std::string& contentIcon, const std::string& typeIcon, engine::Vec2 size);
    // For a type without a row in the table: the picture at its authored size and no type icon.
    void SetupWithoutType(const std::string& contentIcon);
};

}  // namespace game
