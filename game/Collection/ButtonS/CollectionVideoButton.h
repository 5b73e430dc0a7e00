#pragma once

#include <string>

#include "engine/widgets/Link.h"
#include "game/Collection/ButtonS/BaseCollectionButton.h"
#include "game/Collection/VideoObject.h"

namespace engine {
class Image;
}

namespace game {

// A video's tile: the preview picture and the tool icon (black on never-locked videos); a click plays
// the video in the media viewer.
class CollectionVideoButton : public BaseCollectionButton {
public:
    engine::Link<engine::Image> previewImage;
    engine::Link<engine::Image> toolImage;
    std::string videoPath;

    using BaseCollectionButton::FillItem;
    void FillItem(const VideoObject& videoObject);

protected:
    void Show() override;
};

}  // namespace game
