#pragma once

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"
#include "game/Collection/CellAbout.h"

namespace engine {
class Text;
}

namespace game {

// A profile line: its label and its text.
class DiscriptionCell : public engine::Component {
public:
    engine::Link<engine::Text> key;
    engine::Link<engine::Text> value;

    void FillItem(const CellAbout& Value);
};

}  // namespace game
