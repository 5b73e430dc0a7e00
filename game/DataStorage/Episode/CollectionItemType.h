#pragma once

#include <cstdint>

namespace game {

// Stored as its integer value.
enum class CollectionItemType : std::int32_t { None = 0, Photo = 1, Video = 2, Tool = 3 };

}  // namespace game
