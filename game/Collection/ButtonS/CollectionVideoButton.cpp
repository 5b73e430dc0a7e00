/*
 * Copies a video record's pictures and path into the tile; a click passes only the path to the
 * mediator.
 */
#include "game/Collection/ButtonS/CollectionVideoButton.h"

#include "engine/ui/Image.h"
#include "game/Collection/CollectionMediator.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void CollectionVideoButton::FillItem(const VideoObject& videoObject) {
    AuthoredLink(previewImage, *this, "previewImage").sprite = videoObject.Image.path;
    engine::Image& tool = AuthoredLink(toolImage, *this, "toolImage");
    tool.sprite = videoObject.Tool.path;
    // Other ids leave the icon's colour untouched, so a tile once filled with ID 0 stays black if
    // filled again.
    if (videoObject.ID == 0) tool.color = engine::Color{0, 0, 0, 1};
    videoPath = videoObject.Path;
}

void CollectionVideoButton::Show() {
    if (collectionMediator) collectionMediator->ShowVideo(videoPath);
}

}  // namespace game
