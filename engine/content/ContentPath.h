#pragma once

#include <string>
#include <string_view>

namespace engine {

// The canonical form of a path relative to the content folder: '/'-separated, without "." or
// empty segments ("episodes//ep1/./face.json" gives "episodes/ep1/face.json"). Throws AssetError
// naming the path when it is empty, absolute, names a folder, or leads out of the content folder.
std::string NormalizeContentPath(std::string_view contentPath);

}  // namespace engine
