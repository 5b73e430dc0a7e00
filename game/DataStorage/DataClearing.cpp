/*
 * Wipes the stored preferences on the first start and sets a flag so that later starts keep them.
 */
#include "game/DataStorage/DataClearing.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

void DataClearing::Awake() {
    engine::PreferenceStore& prefs = engine().Prefs();
    if (prefs.GetInt(IS_FIRST_START) == 1) return;
    prefs.DeleteAll();
    // Must follow DeleteAll, which would otherwise remove the flag too.
    prefs.SetInt(IS_FIRST_START, 1);
    prefs.Flush();
}

}  // namespace game
