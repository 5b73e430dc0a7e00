/*
 * Reduces different spellings of one path to a single canonical text, or throws AssetError
 * carrying the path as given.
 */
#include "engine/content/ContentPath.h"

#include <filesystem>

#include "engine/content/AssetError.h"

namespace engine {

std::string NormalizeContentPath(std::string_view contentPath) {
    const std::string given(contentPath);
    if (given.empty()) throw AssetError(given, "empty content path");
    const std::filesystem::path path(given);
    if (path.has_root_path())
        throw AssetError(given, "a content path must be relative to the content folder");
    if (given.back() == '/') throw AssetError(given, "a content path must name a file, not a folder");
    const std::filesystem::path normal = path.lexically_normal();
    std::string text = normal.generic_string();
    // Normalising can itself leave a folder: "a/.." becomes "." and "a/b/.." becomes "a/".
    if (text.empty() || text == "." || text.back() == '/')
        throw AssetError(given, "a content path must name a file, not a folder");
    // Normalising cancels inner ".." segments, so "a/../../b" becomes "../b" and the first segment
    // alone shows an escape.
    if (*normal.begin() == "..")
        throw AssetError(given, "a content path must stay inside the content folder");
    return text;
}

}  // namespace engine
