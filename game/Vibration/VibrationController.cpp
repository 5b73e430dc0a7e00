/*
 * Start loads the stored flag into the toggle, writes it back, and only then subscribes IsChanged,
 * so setting the toggle up does not run the handler.
 */
#include "game/Vibration/VibrationController.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Toggle.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void VibrationController::Start() {
    engine::Toggle& toggle = AuthoredLink(vibrationToggle, *this, "vibrationToggle");
    engine::PreferenceStore& store = engine().Prefs();
    const bool on = !store.HasKey(VIBRATION_ON) || store.GetInt(VIBRATION_ON) == 1;
    toggle.SetIsOn(on);
    store.SetInt(VIBRATION_ON, toggle.IsOn() ? 1 : 0);
    store.Flush();
    toggle.OnValueChanged().Add(this, &VibrationController::IsChanged);
    // Remembered apart from the authored link, so OnDestroy unsubscribes from the toggle Start
    // used and does nothing if Start did not run.
    _subscribed = toggle;
}

void VibrationController::OnDestroy() {
    if (engine::Toggle* toggle = _subscribed.Get())
        toggle->OnValueChanged().Remove(this, &VibrationController::IsChanged);
}

void VibrationController::IsChanged(bool status) {
    engine::PreferenceStore& store = engine().Prefs();
    store.SetInt(VIBRATION_ON, status ? 1 : 0);
    store.Flush();
}

}  // namespace game
