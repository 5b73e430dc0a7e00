#pragma once

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"

namespace engine {
class Button;
}

namespace game {

class AudioService;
class MainMenuMediator;

// The episode view's panel: back to the main menu, on to the chapter screen, or the settings.
class EpisodePanel : public engine::Component, public engine::IInitializable, public engine::IDisposable {
public:
    // Authored.
    engine::Link<engine::Button> _btnBack;
    engine::Link<engine::Button> _btnChapter;
    engine::Link<engine::Button> _btnSettings;

    void Construct(AudioService& audioService, MainMenuMediator& menuMediator);
    void Initialize() override;
    void Dispose() override;

    void BackClicked();
    void SettingsClicked();
    void ChapterClicked();

private:
    MainMenuMediator* _menuMediator = nullptr;
};

}  // namespace game
