/*
 * Keeps a copy of the photo record when filled, so that a later click can hand the whole record to
 * the mediator's media screen; without a mediator or screen the click does nothing.
 */
#include "game/Collection/ButtonS/CollectionImageButton.h"

#include "engine/ui/Image.h"
#include "game/Collection/CollectionMediator.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"

namespace game {

void CollectionImageButton::FillItem(const ImageObject& Item) {
    item = Item;
    AuthoredLink(previewImage, *this, "previewImage").sprite = Item.PreviewImage.path;
}

void CollectionImageButton::Show() {
    if (collectionMediator && collectionMediator->mediaScreen)
        collectionMediator->mediaScreen->ShowImage(item);
}

}  // namespace game
