/*
 * Opens a rumble-capable SDL haptic device lazily and plays pulses on it. Rumble goes through
 * Available, which runs Open at most once, and the destructor undoes only what Open achieved.
 */
#include "engine/feedback/HapticDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

HapticDevice::~HapticDevice() {
    // A full SDL shutdown (the platform's) already closed the device and the subsystem.
    if (_haptic && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_HapticClose(_haptic);
    // Must follow the close above, since quitting the subsystem first could invalidate the open
    // device.
    if (_subsystem && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void HapticDevice::Open(Log& log) {
    // Set before anything can fail, so a failed search is not repeated and its message is logged
    // once.
    _tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log.Info(std::string("no haptic feedback: ") + SDL_GetError());
        return;
    }
    _subsystem = true;
    const int count = SDL_NumHaptics();
    for (int i = 0; i < count && !_haptic; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            _haptic = haptic;
        else
            SDL_HapticClose(haptic);
    }
    if (!_haptic) log.Info("no haptic device that can rumble; pulses are only recorded");
}

bool HapticDevice::Available(Log& log) {
    if (!_tried) Open(log);
    return _haptic != nullptr && SDL_WasInit(SDL_INIT_HAPTIC);
}

bool HapticDevice::Rumble(float strength, float seconds, Log& log) {
    if (!Available(log)) return false;
    // Rounds to whole milliseconds with a floor of 1: 0.05 s gives 50, while 0.0004 s would round
    // to 0 and becomes 1.
    const auto ms = static_cast<Uint32>(std::max(1L, std::lround(seconds * 1000)));
    if (SDL_HapticRumblePlay(_haptic, std::clamp(strength, 0.0f, 1.0f), ms) != 0) {
        if (!_warned) log.Warning(std::string("haptic rumble failed: ") + SDL_GetError());
        _warned = true;
        return false;
    }
    return true;
}

}  // namespace engine
