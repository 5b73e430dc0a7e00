#pragma once

#include <cstdint>

namespace game {

struct EpisodeData;

// How far the player is in an episode's current pass, for the main menu: the chapter being played and
// the areas won of all the episode's areas.
struct EpisodeStanding {
    std::int32_t chapter = 0;  // the current chapter's position, from 1; 0 when it has none
    std::int32_t chapters = 0;
    std::int32_t won = 0;
    std::int32_t areas = 0;
    bool completedOnce = false;  // the episode was finished before, and this is a pass over again

    bool operator==(const EpisodeStanding&) const = default;
};

// Counts without throwing or allocating: the chapters before the current one count whole.
EpisodeStanding StandingOf(const EpisodeData& episode);

}  // namespace game
