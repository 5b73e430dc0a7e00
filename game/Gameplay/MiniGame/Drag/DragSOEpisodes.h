#pragma once

#include <cstdint>
#include <vector>

namespace game {

// Authored list of the areas played by dragging, each by its area code (episode, chapter and area ids
// written one after the other). The entries name areas despite the field's name.
struct DragSOEpisodes {
    std::vector<std::int32_t> Episodes;

    template <class V>
    void Fields(V& v) {
        v("Episodes", Episodes);
    }
};

}  // namespace game
