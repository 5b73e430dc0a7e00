#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/widgets/Link.h"
#include "game/UI/Mediators/ContentTypeToIcon.h"
#include "game/UI/Mediators/WinPopupCollectionItem.h"

namespace engine {
class GameObject;
}

namespace game {

struct ChapterCollections;

// The win popup's list of rewards: one entry per item, pictured, with its type's icon and size taken
// from the first row of the table for that type. An item type without a row is logged and shown
// without a type icon at the entry's authored size.
class PopupWinGame : public engine::Component {
public:
    // Authored.
    engine::Template<WinPopupCollectionItem> _itemTemplate;
    engine::Link<engine::GameObject> _container;
    std::vector<ContentTypeToIcon> _contentTypeToIcons;

    // Throws std::runtime_error naming the popup when it has no _container.
    void CreateItems(const ChapterCollections& collection);

private:
    const ContentTypeToIcon* RowFor(CollectionItemType type) const;
};

}  // namespace game
