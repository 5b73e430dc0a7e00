/*
 * Writes one record's label and text into the two linked Text components, replacing what they
 * held.
 */
#include "game/Collection/ButtonS/DiscriptionCell.h"

#include "engine/text/Text.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void DiscriptionCell::FillItem(const CellAbout& Value) {
    AuthoredLink(key, *this, "key").text = Value.Key;
    AuthoredLink(value, *this, "value").text = Value.Value;
}

}  // namespace game
