#pragma once

#include "engine/widgets/Link.h"
#include "game/Collection/ButtonS/BaseCollectionButton.h"
#include "game/UI/ContentShow/ImageObject.h"

namespace engine {
class Image;
}

namespace game {

// A photo's tile: shows the thumbnail; a click opens the photo in the media viewer.
class CollectionImageButton : public BaseCollectionButton {
public:
    engine::Link<engine::Image> previewImage;
    ImageObject item;

    using BaseCollectionButton::FillItem;
    void FillItem(const ImageObject& Item);

protected:
    void Show() override;
};

}  // namespace game
