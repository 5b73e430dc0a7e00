#pragma once

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class AudioService;
class GameplayUiMediator;

// The gesture scenes' settings button (its click sound; what it opens is authored on the button) and
// the tap-to-play cover, which StartGame removes once.
class GestureGameplayPanel : public engine::Component,
                             public engine::IInitializable,
                             public engine::IDisposable {
public:
    // Authored.
    engine::Link<engine::Button> _btnSettings;
    engine::Link<engine::GameObject> _tapToPlayContainer;

    void Construct(AudioService& audioService, GameplayUiMediator& gameplayUiMediator);
    // Throws std::runtime_error naming the panel when a reference is missing.
    void Initialize() override;
    void Dispose() override;
    // Authored on the cover's button; every call after the first does nothing.
    void StartGame();

    bool GameStarted() const { return _gameStarted; }

private:
    void SettingsClicked();

    AudioService* _audioService = nullptr;
    GameplayUiMediator* _gameplayUiMediator = nullptr;
    bool _gameStarted = false;
};

}  // namespace game
