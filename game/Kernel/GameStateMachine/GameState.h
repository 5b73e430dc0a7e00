#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class GameState : std::int32_t {
    None = 0,
    Bootstrap = 1,
    MainMenu = 2,
    OpenStory = 3,
    PrepareTap = 4,
    GameplayState = 5,
    Chapter = 6,
    LoadProgress = 7,
};

// The member's name, or its decimal value when it has none.
std::string ToString(GameState state);

}  // namespace game
