/*
 * Fills the win popup with one entry per reward, made from a template and dressed from the type
 * table; GameplayUiMediator calls it before showing the popup.
 */
#include "game/UI/Mediators/PopupWinGame.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/DataStorage/Episode/ChapterCollections.h"
#include "game/UI/AuthoredLink.h"

namespace game {

// A null result is an expected answer that CreateItems handles. The pointer refers into the table
// itself, so it is valid only while that vector is not changed.
const ContentTypeToIcon* PopupWinGame::RowFor(CollectionItemType type) const {
    for (const ContentTypeToIcon& row : _contentTypeToIcons)
        if (row.type == type) return &row;
    return nullptr;
}

void PopupWinGame::CreateItems(const ChapterCollections& collection) {
    // Resolved ahead of the loop, so a missing container throws before an entry is made.
    engine::GameObject& container = AuthoredLink(_container, *this, "_container");
    for (const CollectionItem& item : collection.items) {
        WinPopupCollectionItem& entry = _itemTemplate.Instantiate(container);
        if (const ContentTypeToIcon* row = RowFor(item.itemType)) {
            entry.Setup(item.icon.path, row->sprite, row->size);
            continue;
        }
        engine().GetLog().Error(
            "PopupWinGame on '" + gameObject().Name() + "': no _contentTypeToIcons row for type " +
            std::to_string(static_cast<int>(item.itemType)) + " of item " + std::to_string(item.id) +
            " in reward set " + std::to_string(collection.id) + "; shown without a type icon");
        entry.SetupWithoutType(item.icon.path);
    }
}

}  // namespace game
