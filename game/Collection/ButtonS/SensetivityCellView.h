#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"
#include "game/Collection/CellSensetivity.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A sensitivity rating: its label and a row of stars, the first Value of them lit.
class SensetivityCellView : public engine::Component {
public:
    engine::Link<engine::Text> Discriprion;
    // The lit stars, in order; the template has them inactive.
    std::vector<engine::Link<engine::GameObject>> stars;

    // A rating above the star count lights every star; below 1, none.
    void FillItem(const CellSensetivity& parametr);
};

}  // namespace game
