#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/Kernel/Services/AudioKey.h"

namespace game {

// One row of the sound table: a key and its clip. The empty pair (Default, no clip) stands for a key
// the table lacks.
struct SoundEffectPair {
    AudioKey key = AudioKey::Default;
    std::shared_ptr<const engine::AudioClip> clip;
};

}  // namespace game
