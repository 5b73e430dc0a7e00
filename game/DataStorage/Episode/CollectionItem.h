/*
 * Describes a reward by id, kind, icon and path, and hands these members to a JSON visitor under
 * fixed names.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/content/SpriteRef.h"
#include "game/DataStorage/Episode/CollectionItemType.h"

namespace game {

// One reward item of a ChapterCollections.
struct CollectionItem {
    std::int32_t id = 0;
    // Text without this member leaves the item as None.
    CollectionItemType itemType = CollectionItemType::None;
    engine::SpriteRef icon;
    std::string path;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("itemType", itemType);
        v("icon", icon);
        v("path", path);
    }
};

}  // namespace game
