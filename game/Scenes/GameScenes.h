#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

struct MainSettings;

// Resource path of the loading overlay's template.
// The scene the application opens in: the first of the build.
inline constexpr const char* kStartSceneName = "Initial";
inline constexpr const char* kLoadingScreenResource = "UI/LoadingScreen";
inline constexpr const char* kGestureSceneName = "Gameplay Gesture";
inline constexpr const char* kGestureSplitVideoSceneName = "Gameplay Gesture SplitVideo";

// Registers every scene builder (the start scene, and the lobby and the three gameplay scenes by the
// names in the settings), the build list, and the templates the kernel loads by resource path. The boot
// state loads the settings' first scene, "Initial" unless authored otherwise.
void RegisterGameScenes(engine::Engine& engine, const MainSettings& settings);

}  // namespace game
