#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kProblemSceneName = "Problems";

// Replaces whatever is shown with a screen listing what keeps the game from running (content problems,
// a start-up error), so the player or author sees the reason instead of a blank window.
void ShowProblemScreen(engine::Engine& engine, const std::string& title, std::vector<std::string> problems);

}  // namespace game
