#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

// The gallery's unlocked ids as the store keeps them: each id in decimal followed by a line feed, under
// one key. A win records its id here together with the progress it completes, so that the unlock is
// saved in the same flush as the win and no later write ("LAST_GAME_INFO" taken by the next win, or by
// the episode's completion) can lose it.
namespace UnlockedItems {

inline constexpr std::string_view Key = "OPEN_COLLECTION_ELEMENT_ID";
inline constexpr char Separator = '\n';

// Adds the id to the stored list unless it is there already (0, always open, is never added); the
// caller flushes.
void Record(engine::PreferenceStore& store, std::int32_t id);

}  // namespace UnlockedItems

}  // namespace game
