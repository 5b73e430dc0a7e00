#pragma once

// SDL's own name for its haptic type, declared here so the header does not pull in SDL.
typedef struct _SDL_Haptic SDL_Haptic;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

class Log;

// The first haptic device that can rumble, opened on first use (starting SDL's haptic subsystem for
// as long as this lives).
class HapticDevice {
public:
    HapticDevice() = default;
    HapticDevice(const HapticDevice&) = delete;
    HapticDevice& operator=(const HapticDevice&) = delete;
    ~HapticDevice();

    // Plays a rumble of strength 0..1 for the given seconds. False when no device can rumble (said
    // once in the log) or the device refused.
    bool Rumble(float strength, float seconds, Log& log);
    // Whether a rumbling device was found; opens it on the first call.
    bool Available(Log& log);

private:
    void Open(Log& log);

    bool _tried = false;
    bool _subsystem = false;
    bool _warned = false;
    SDL_Haptic* _haptic = nullptr;
};

}  // namespace engine
