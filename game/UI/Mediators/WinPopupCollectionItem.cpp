/*
 * Puts the pictures into one reward entry, with or without a type icon.
 */
#include "game/UI/Mediators/WinPopupCollectionItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void WinPopupCollectionItem::Setup(const std::string& contentIcon, const std::string& typeIcon,
                                   engine::Vec2 size) {
    // Both references are resolved before anything changes, so a missing one throws while the
    // entry is still as authored. Only the reward's picture is resized; the type icon keeps its
    // size.
    engine::Image& picture = AuthoredLink(_contentImage, *this, "_contentImage");
    engine::Image& type = AuthoredLink(_typeImage, *this, "_typeImage");
    picture.gameObject().Rect().SetSize(size);
    picture.sprite = contentIcon;
    type.sprite = typeIcon;
}

void WinPopupCollectionItem::SetupWithoutType(const std::string& contentIcon) {
    AuthoredLink(_contentImage, *this, "_contentImage").sprite = contentIcon;
    AuthoredLink(_typeImage, *this, "_typeImage").gameObject().SetActive(false);
}

}  // namespace game
