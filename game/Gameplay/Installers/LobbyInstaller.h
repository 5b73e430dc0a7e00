#pragma once

#include "engine/context/IInstaller.h"
#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace game {

class ChapterPanel;
class EpisodePanel;
class LevelProgress;
class LobbySettingsPanel;
class MainMenuMediator;
class MainMenuPanel;
class MediaControl;
class VideoPlayerScreen;

// The lobby scene's bindings, each the existing scene object of its reference, queued for injection.
// The mediator starts after the other lobby objects (order 10).
class LobbyInstaller final : public engine::Component, public engine::IInstaller {
public:
    // Authored; all required except _episodePanel.
    engine::Link<MainMenuMediator> _menuMediator;
    engine::Link<MainMenuPanel> _menuPanel;
    engine::Link<LobbySettingsPanel> _settingsPanel;
    engine::Link<ChapterPanel> _chapterPanel;
    engine::Link<MediaControl> _lobbyMediaControl;
    engine::Link<LevelProgress> _levelProgress;
    engine::Link<VideoPlayerScreen> _mediaScreen;
    // Bound and initialised when the scene has an episode view, so that view works if it is opened.
    engine::Link<EpisodePanel> _episodePanel;

    // Throws std::runtime_error naming a missing reference.
    void InstallBindings(engine::Container& container) override;
};

}  // namespace game
