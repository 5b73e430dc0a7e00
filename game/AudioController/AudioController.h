#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/Kernel/Services/AudioKey.h"

namespace game {

class AudioService;

// On its scene's first frame, starts the music of the episode being played: the episode id is the
// first field of "PLAYED_ID_EPISODE" (stored as "episode,chapter,area"). A value it cannot use is
// logged as an error, and whatever music played goes on.
class AudioController : public engine::Component {
public:
    static constexpr std::string_view PLAYED_ID_EPISODE = "PLAYED_ID_EPISODE";

    // Looked up among the engine's services when the scene starts.
    AudioService* audioService = nullptr;
    // Authored: entry i is the track of episode id i + 1.
    std::vector<AudioKey> audioKeys;

protected:
    void Start() override;

private:
    void PlayEpisodeMusic();
};

}  // namespace game
