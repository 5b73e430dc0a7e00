#pragma once

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/tween/Tween.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

// The full-screen overlay shown while scenes change: shown at once, faded out over _duration. When the
// game cannot go on it stays up with the reason on _errorText.
class SimpleLoadingScreen final : public engine::Component,
                                  public ILoadingScreen,
                                  public engine::IInitializable {
public:
    engine::CanvasGroup* _canvasGroup = nullptr;  // the group on this object when left unset
    float _duration = 0.5f;
    engine::Text* _errorText = nullptr;  // none: a failure shows the bare cover

    void Initialize() override;
    void Show(bool instantly) override;
    void Hide(bool instantly) override;
    void ShowFailure(const std::string& reason) override;

private:
    engine::Tween _fade;
};

}  // namespace game
