/*
 * Reads the stored flag once, in Start, so a preference changed later does not reach the player
 * through this component.
 */
#include "game/Vibration/VibrationSetter.h"

#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void VibrationSetter::Start() {
    engine::FeedbackPlayer& player = AuthoredLink(tapFeedback, *this, "tapFeedback");
    engine::PreferenceStore& store = engine().Prefs();
    if (store.HasKey(VIBRATION_ON))
        player.canPlay = store.GetInt(VIBRATION_ON) == 1;
    else
        player.Entry(0).active = true;
}

}  // namespace game
