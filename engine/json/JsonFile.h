#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine::json {

// The text of a JSON document on disk, read whole (inflated, for a name ending in ".gz"). Throws
// std::runtime_error starting with the file's name when it is not there, is not a regular file (a folder, a
// device such as /dev/zero: refused at once, never read), holds (or inflates to) more than `maxBytes` (found
// without reading past the limit) or cannot be read.
std::string ReadJsonFile(const std::filesystem::path& file, std::size_t maxBytes = std::size_t{64} << 20);

}  // namespace engine::json
