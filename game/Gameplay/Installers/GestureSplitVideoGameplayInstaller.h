#pragma once

#include "engine/context/IInstaller.h"
#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class Container;
}

namespace game {

class GameplayMultyVideoControl;
class GameplayUiMediator;
class GameplayVideoControl;
class GestureGameplayPanel;
class SettingsPanel;
class GestureSplitVideoGameplay;
class InGameMediaControl;
class VideoPlayerScreen;

// The split-video scene's bindings, each the existing scene object of its reference, queued for
// injection at once: the mediator, the panel, the four-layer video control, then the game; the
// mediator starts after the others (order 10).
//
// The mediator also asks for a GameplayVideoControl, which this scene does not direct. One is bound as
// its class only, with a player-less InGameMediaControl and a viewer: injected, never initialised, so it
// never registers as a progress reader, opens no video and never lifts the loading screen, which stays
// the four-layer control's to hide. The mediator uses it only to close the (never shown) viewer.
class GestureSplitVideoGameplayInstaller final : public engine::Component, public engine::IInstaller {
public:
    // Authored; all required.
    engine::Link<GestureGameplayPanel> _gestureGameplayPanel;
    engine::Link<GameplayUiMediator> gameplayUiMediator;
    engine::Link<GameplayMultyVideoControl> _gameplayVideoControl;
    engine::Link<GestureSplitVideoGameplay> _gestureGameplay;
    // What the mediator needs.
    engine::Link<GameplayVideoControl> _mediatorVideoControl;
    engine::Link<InGameMediaControl> _inGameMediaControl;
    engine::Link<VideoPlayerScreen> _mediaScreen;

    // Optional: the settings overlay's panel, bound by its interfaces after the game.
    engine::Link<SettingsPanel> settingsPanel;

    // Throws std::runtime_error naming a missing reference, before anything is bound.
    void InstallBindings(engine::Container& container) override;

private:
    void BindVideoControl(engine::Container& container);
    void BindMediatorVideo(engine::Container& container);
};

}  // namespace game
