/*
 * Joins path and detail into one message and keeps both apart.
 */
#include "engine/content/AssetError.h"

#include <utility>

namespace engine {

// The base is built first, so the message copies both strings before they are moved.
AssetError::AssetError(std::string contentPath, std::string detail)
    : std::runtime_error("Asset '" + contentPath + "': " + detail),
      _path(std::move(contentPath)),
      _detail(std::move(detail)) {}

}  // namespace engine
