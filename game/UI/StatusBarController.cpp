/*
 * Sets the full-screen flags again when the application gains focus. It walks from the player
 * class to the current activity, its window and that window's decor view, each step needing the
 * object from the one before; an exception on the way is logged and goes no further.
 */
#include "game/UI/StatusBarController.h"

#include <exception>
#include <string>

#include "engine/bridge/IOsBridge.h"
#include "engine/core/Engine.h"

namespace game {

void StatusBarController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) SetImmersiveMode();
}

void StatusBarController::SetImmersiveMode() {
    engine::Engine& owner = engine();
    engine::IOsBridge& bridge = owner.OsBridge();
    try {
        // Each handle releases its object when this block ends, the newest first, also on a throw.
        const engine::OsObject player = bridge.PlayerClass();
        const engine::OsObject activity = bridge.GetStaticObjectField(player, "currentActivity");
        const engine::OsObject window = bridge.CallObjectMethod(activity, "getWindow");
        const engine::OsObject view = bridge.CallObjectMethod(window, "getDecorView");
        // This call replaces the view's whole visibility word, so the wanted bits go in together.
        bridge.CallVoidMethod(view, "setSystemUiVisibility", ImmersiveFlags);
    } catch (...) {
        owner.GetLog().Exception("StatusBarController: immersive mode not set: " +
                                 engine::DescribeException(std::current_exception()));
    }
}

}  // namespace game
