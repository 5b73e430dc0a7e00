#pragma once

#include <string>

#include "engine/json/JsonTraits.h"
#include "game/Kernel/Services/AudioKey.h"

namespace game {

// One authored row of the sound table: {"key": "BackMusic", "clip": "audio/music/back.ogg"}.
struct SoundTableEntry {
    AudioKey key = AudioKey::Default;
    std::string clip;  // content path

    template <class V>
    void Fields(V& v) {
        v("key", key, engine::json::Required);
        v("clip", clip, engine::json::Required);
    }
};

}  // namespace game
