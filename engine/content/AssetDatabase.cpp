/*
 * Turns content paths into cached objects or file text for the templates in the header. Load
 * normalizes a path, asks Cached, then CheckChain, then ReadDocument, and stores the entry once
 * its references are bound. CollectFrom takes the same path without the cache and gathers problems
 * instead of stopping.
 */
#include "engine/content/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/json/JsonText.h"

namespace engine {

AssetDatabase::AssetDatabase(std::filesystem::path contentDir, Log& log)
    : _contentDir(std::move(contentDir)), _log(log) {}

std::filesystem::path AssetDatabase::FullPath(std::string_view contentPath) const {
    return _contentDir / NormalizeContentPath(contentPath);
}

// True for any loaded type; an asset whose references are still loading does not count yet.
bool AssetDatabase::IsLoaded(std::string_view contentPath) const {
    return Find(NormalizeContentPath(contentPath)) != nullptr;
}

std::string AssetDatabase::ReadDocument(const std::string& normalPath) const {
    const std::filesystem::path file = _contentDir / normalPath;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) throw AssetError(normalPath, "file not found: " + file.string());
    if (!std::filesystem::is_regular_file(status))
        throw AssetError(normalPath, "not a file: " + file.string());

    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw AssetError(normalPath, "cannot open " + file.string());
    // Read whole: a byte at a time is most of the reading of thousands of small records.
    std::ostringstream whole;
    // An empty file inserts nothing, which sets failbit on `whole` alone, so the result is an
    // empty string for the JSON reader to judge.
    whole << in.rdbuf();
    std::string text = std::move(whole).str();
    if (in.bad()) throw AssetError(normalPath, "cannot read " + file.string());
    return text;
}

// An asset enters the cache only after its references load, so without this check a cycle would
// recurse without end. With chain a, b, c and path b, the message reads 'b' -> 'c' -> 'b'; a is
// left out as it only leads there.
void AssetDatabase::CheckChain(const std::vector<std::string>& chain, const std::string& normalPath) {
    const auto first = std::find(chain.begin(), chain.end(), normalPath);
    if (first == chain.end()) return;
    std::string cycle;
    for (auto it = first; it != chain.end(); ++it) cycle += "'" + *it + "' -> ";
    throw AssetError(normalPath, "reference cycle: " + cycle + "'" + normalPath + "'");
}

const AssetDatabase::Entry* AssetDatabase::Find(const std::string& normalPath) const {
    const auto found = _assets.find(normalPath);
    return found == _assets.end() ? nullptr : &found->second;
}

std::shared_ptr<void> AssetDatabase::Cached(const std::string& normalPath,
                                            const std::type_info& wanted) const {
    const Entry* entry = Find(normalPath);
    if (entry == nullptr) return nullptr;
    // Load casts the void pointer to its T unchecked, so this comparison is what keeps that cast
    // valid.
    if (*entry->type != wanted) {
        throw AssetError(normalPath, "already loaded as " + DemangledName(*entry->type) +
                                         ", cannot load it as " + DemangledName(wanted));
    }
    return entry->asset;
}

std::optional<std::string> AssetDatabase::PictureProblem(const std::string& contentPath) const {
    std::filesystem::path file;
    try {
        file = FullPath(contentPath);
    } catch (const AssetError& e) {
        return "picture '" + contentPath + "': " + e.Detail();
    }
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a directory or a failed lookup
    // is also reported as not found.
    if (!std::filesystem::is_regular_file(file, error))
        return "picture '" + contentPath + "' not found: " + file.string();
    return std::nullopt;
}

// Load calls this after references are bound, so an asset that fails to load logs none of these.
void AssetDatabase::WarnUnknown(const std::string& normalPath,
                                const std::vector<json::JsonProblem>& unknown) {
    for (const auto& member : unknown) {
        _log.Warning("Asset '" + normalPath +
                     "': " + json::FormatJsonProblem(member.pointer, member.message + ", ignored"));
    }
}

}  // namespace engine
