#include "game/UI/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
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

namespace {

const engine::GameObject& Root(const engine::GameObject& object) {
    const engine::GameObject* root = &object;
    while (root->Parent() != nullptr) root = root->Parent();
    return *root;
}

// Whether a tap at the middle of the object would land in another canvas drawn over the object's own:
// the loading overlay, say. What the object's own canvas draws over it (a start cover) does not count.
bool CoveredByAnotherCanvas(const engine::GameObject& object, const engine::EventSystem& events) {
    const std::optional<engine::EventSystem::Hit> hit = events.Raycast(object.Rect().WorldRect().Center());
    return hit && &Root(*hit->object) != &Root(object);
}

}  // namespace

bool BackKey::Press(const engine::EventSystem& events) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!entry->Shown()) continue;
        // The top-most view decides, even when its button cannot be pressed right now.
        engine::Button* button = entry->button.Get();
        if (button == nullptr && entry->action) {
            const engine::UiView* view = entry->view.Get();
            if (view != nullptr && CoveredByAnotherCanvas(view->gameObject(), events)) return false;
            entry->action();
            return true;
        }
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
        if (CoveredByAnotherCanvas(button->gameObject(), events)) return false;
        button->OnClick().Invoke();
        return true;
    }
    return false;
}

bool BackKey::PressIn(engine::Engine& engine, const engine::EventSystem& events) {
    BackKey* key = engine.FindObjectOfType<BackKey>();
    return key != nullptr && key->Press(events);
}

}  // namespace game
