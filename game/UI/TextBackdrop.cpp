/*
 * Runs Follow once on waking and again in each LateUpdate, matching the panel to the label's
 * current state.
 */
#include "game/UI/TextBackdrop.h"

#include "engine/core/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"

namespace game {

void TextBackdrop::Awake() {
    _panel = gameObject().GetComponent<engine::Image>();
    Follow();
}

void TextBackdrop::LateUpdate() {
    Follow();
}

void TextBackdrop::Follow() {
    if (_panel == nullptr) return;
    const engine::Text* text = label.Get();
    const bool shown = text != nullptr && text->gameObject().ActiveInHierarchy() && !text->text.empty();
    // Touches the panel only when the wanted state differs from its present one.
    if (_panel->Enabled() != shown) _panel->SetEnabled(shown);
}

}  // namespace game
