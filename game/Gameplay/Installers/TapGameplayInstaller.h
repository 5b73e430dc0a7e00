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
class InGameMediaControl;
class MediaControl;
class SettingsPanel;
class SimpleTapGameplay;
class TapGameplayPanel;
class VideoPlayerScreen;

// The tap scene's bindings, each the existing scene object of its reference, queued for injection at
// once: the mediator, the panel, the video objects, then the tap game. The mediator starts after the
// others (order 10), so it reads the progress after the video direction.
class TapGameplayInstaller final : public engine::Component, public engine::IInstaller {
public:
    // Authored; all required.
    engine::Link<TapGameplayPanel> tapGameplayPanel;
    engine::Link<GameplayUiMediator> gameplayUiMediator;
    engine::Link<InGameMediaControl> _inGameMediaControl;
    engine::Link<GameplayVideoControl> _gameplayVideoControl;
    engine::Link<SimpleTapGameplay> _tapGameplay;
    engine::Link<VideoPlayerScreen> _mediaScreen;
    engine::Link<MediaControl> _finalMediaControl;
    // Optional: the settings overlay's panel, bound and initialised with the others when authored.
    engine::Link<SettingsPanel> settingsPanel;

    // Throws std::runtime_error naming a missing reference, before anything is bound.
    void InstallBindings(engine::Container& container) override;

private:
    void BindVideoControl(engine::Container& container);
};

}  // namespace game
