#pragma once

#include <cstdint>

namespace game {

// What the lobby's main menu needs of the gallery: being told which episode the player chose.
class ICollectionMediator {
public:
    virtual ~ICollectionMediator() = default;
    virtual void ChoseEpisode(std::int32_t episodeId) = 0;
};

}  // namespace game
