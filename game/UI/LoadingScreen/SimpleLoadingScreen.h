#pragma once

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/tween/Tween.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// The full-screen overlay shown while scenes change: shown at once, faded out over _duration.
class SimpleLoadingScreen final : public engine::Component,
                                  public ILoadingScreen,
                                  public engine::IInitializable {
public:
    engine::CanvasGroup* _canvasGroup = nullptr;  // the group on this object when left unset
    float _duration = 0.5f;

    void Initialize() override;
    void Show(bool instantly) override;
    void Hide(bool instantly) override;

private:
    engine::Tween _fade;
};

}  // namespace game
