/*
 * Recolours a gallery tab's background and caption together. Both links are resolved through
 * AuthoredLink, which is given the owner and the field's name along with the link.
 */
#include "game/Collection/View/CollectionButtonAnimation.h"

#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void CollectionButtonAnimation::Selected() {
    AuthoredLink(bgImage, *this, "bgImage").color = selectedColor;
    AuthoredLink(text, *this, "text").color = engine::Color{0, 0, 0, 1};
}

void CollectionButtonAnimation::Unselected() {
    AuthoredLink(bgImage, *this, "bgImage").color = unselectedColor;
    AuthoredLink(text, *this, "text").color = engine::Color{1, 1, 1, 1};
}

}  // namespace game
