#pragma once

#include <array>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// Resource path of the loading overlay's template.
// The scene the application opens in: the first of the build.
inline constexpr const char* kStartSceneName = "Initial";
inline constexpr const char* kLoadingScreenResource = "UI/LoadingScreen";
inline constexpr const char* kLobbySceneName = "Lobby";
inline constexpr const char* kTapSceneName = "Gameplay Tap";
inline constexpr const char* kGestureSceneName = "Gameplay Gesture";
inline constexpr const char* kGestureSplitVideoSceneName = "Gameplay Gesture SplitVideo";

// The scenes of the build, in build order. The settings choose among them: the first scene is any of
// them, the lobby scene is the lobby, the game scene one of the gameplay scenes.
inline constexpr std::array<std::string_view, 5> kGameSceneNames{
    kStartSceneName, kLobbySceneName, kTapSceneName, kGestureSceneName, kGestureSplitVideoSceneName};
inline constexpr std::array<std::string_view, 3> kGameplaySceneNames{kTapSceneName, kGestureSceneName,
                                                                     kGestureSplitVideoSceneName};

// Registers every scene builder, the build list, and the templates the kernel loads by resource path.
// The boot state loads the settings' first scene, "Initial" unless authored otherwise.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace game
