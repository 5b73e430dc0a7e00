#pragma once

#include <string>

#include "engine/math/Vec.h"
#include "game/DataStorage/Episode/CollectionItemType.h"

namespace game {

// One row of the win popup's table: the icon of an item type and the size of that type's picture.
struct ContentTypeToIcon {
    CollectionItemType type = CollectionItemType::None;
    std::string sprite;  // content path of the type icon
    engine::Vec2 size;
};

}  // namespace game
