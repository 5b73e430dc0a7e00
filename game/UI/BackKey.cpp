#include "game/UI/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"

namespace game {

bool BackKey::Press() {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        engine::UiView* view = entry->view.Get();
        if (!view || !view->IsVisible()) continue;
        // The top-most view decides, even when its button cannot be pressed right now.
        engine::Button* button = entry->button.Get();
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
        button->OnClick().Invoke();
        return true;
    }
    return false;
}

bool BackKey::PressIn(engine::Engine& engine) {
    BackKey* key = engine.FindObjectOfType<BackKey>();
    return key != nullptr && key->Press();
}

}  // namespace game
