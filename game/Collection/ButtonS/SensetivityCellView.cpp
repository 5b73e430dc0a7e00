/*
 * Writes the rating's label and switches on as many leading stars as its value allows.
 */
#include "game/Collection/ButtonS/SensetivityCellView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/text/Text.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void SensetivityCellView::FillItem(const CellSensetivity& parametr) {
    AuthoredLink(Discriprion, *this, "Discriprion").text = parametr.Key;
    // With five stars, 7 becomes 5 and -2 becomes 0, so the loop stays inside the vector.
    const auto lit = static_cast<std::size_t>(
        std::clamp<std::int64_t>(parametr.Value, 0, static_cast<std::int64_t>(stars.size())));
    // Stars are only switched on here, which relies on a freshly instantiated cell.
    for (std::size_t i = 0; i < lit; ++i) {
        if (engine::GameObject* star = stars[i].Get()) star->SetActive(true);
    }
}

}  // namespace game
