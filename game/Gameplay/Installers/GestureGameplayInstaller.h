#pragma once

#include "engine/context/IInstaller.h"
#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class Container;
}

namespace game {

class GameplayUiMediator;
class GameplayVideoControl;
class GestureGameplay;
class GestureGameplayPanel;
class SettingsPanel;
class InGameMediaControl;
class VideoControl;
class VideoControlPanel;
class VideoPlayerScreen;

// The gesture scene's bindings, each the existing scene object of its reference, queued for injection
// at once: the mediator, the panel, the clip player and the video direction, then the game. The video
// direction's own players and viewer are bound as in the tap scene, and the clip player's panel is
// bound too, so that its buttons work. The mediator starts after the others (order 10).
class GestureGameplayInstaller final : public engine::Component, public engine::IInstaller {
public:
    // Authored; all required.
    engine::Link<GestureGameplayPanel> _gestureGameplayPanel;
    engine::Link<GameplayUiMediator> gameplayUiMediator;
    engine::Link<VideoControl> _videoControl;
    engine::Link<GameplayVideoControl> _gameplayVideoControl;
    engine::Link<GestureGameplay> _gestureGameplay;
    // What the video direction and the clip player's buttons need.
    engine::Link<InGameMediaControl> _inGameMediaControl;
    engine::Link<VideoPlayerScreen> _mediaScreen;
    engine::Link<VideoControlPanel> _videoControlPanel;

    // Optional: the settings overlay's panel, bound by its interfaces after the game.
    engine::Link<SettingsPanel> settingsPanel;

    // Throws std::runtime_error naming a missing reference, before anything is bound.
    void InstallBindings(engine::Container& container) override;

private:
    void BindVideoControl(engine::Container& container);
};

}  // namespace game
