#include "game/UI/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"

namespace game {

bool BackKey::Entry::Shown() const {
    if (const engine::UiView* shownView = view.Get()) return shownView->IsVisible();
    const engine::CanvasGroup* group = cover.Get();
    // Neither: the scene's own back button, there whenever nothing above it is shown.
    if (group == nullptr) return true;
    return group->gameObject().ActiveInHierarchy() && group->Alpha() > 0;
}

bool BackKey::Press() {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!entry->Shown()) continue;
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
