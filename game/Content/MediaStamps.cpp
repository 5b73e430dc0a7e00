/*
 * Keeps a record of the size and write time of media files, so that a later check can tell which
 * have changed. Load reads it from JSON, Unchanged compares a fresh stamp from Of with it, and
 * Save writes it back. Load answers a missing or unusable record with an empty one, for which
 * Unchanged is false whatever the path.
 */
#include "game/Content/MediaStamps.h"

#include "game/Content/FileFacts.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

namespace game {

namespace {

// The folder as one name, however it was given, so that a kept record is only used for its own folder.
std::string FolderKey(const std::filesystem::path& contentDir) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(contentDir, error);
    return (error ? contentDir : canonical).generic_string();
}

}  // namespace

std::optional<MediaStamps::Stamp> MediaStamps::Of(const std::filesystem::path& file) {
    FileFacts::Facts facts = FileFacts::Look(file);
    if (!facts.IsFile()) return std::nullopt;
    return facts.stamp;
}

// Any difference in size or time counts as a change, even an older write time, and so does a path
// not on record.
bool MediaStamps::Unchanged(const std::string& normal, const Stamp& now) const {
    const auto found = _files.find(normal);
    return found != _files.end() && found->second == now;
}

MediaStamps MediaStamps::Load(const std::filesystem::path& file, const std::filesystem::path& contentDir) {
    MediaStamps stamps;
    std::ifstream in(file, std::ios::binary);
    if (!in) return stamps;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A record that is not what this writes is no record: the next check decodes everything and
    // writes a new one.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return stamps;
    const auto content = document.find("content");
    if (content == document.end() || !content->is_string() || *content != FolderKey(contentDir))
        return stamps;
    const auto files = document.find("files");
    if (files == document.end() || !files->is_object()) return stamps;
    for (const auto& [path, stamp] : files->items()) {
        // One bad entry drops the whole record, not just itself. The size must be unsigned, but
        // the write time may be negative, since the file clock's epoch may lie after it: [1200,
        // -5] is taken, [-1, 5] is not.
        if (!stamp.is_array() || stamp.size() != 2 || !stamp[0].is_number_unsigned() ||
            !stamp[1].is_number_integer())
            return {};
        stamps._files[path] = {stamp[0].get<std::uintmax_t>(), stamp[1].get<std::int64_t>()};
    }
    return stamps;
}

bool MediaStamps::Save(const std::filesystem::path& file, const std::filesystem::path& contentDir,
                       std::string& error) const {
    // Starts as an object so that an empty record is written as {}; a null here would be refused
    // by Load.
    nlohmann::json files = nlohmann::json::object();
    for (const auto& [path, stamp] : _files) files[path] = {stamp.size, stamp.written};
    const nlohmann::json document = {{"content", FolderKey(contentDir)}, {"files", files}};
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump();
        // Flushed before the test, so that a failed write of buffered text shows in the stream's
        // state.
        out.flush();
        if (!out) {
            error = "'" + temporary.string() + "' cannot be written";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renamed;
    // The stream is closed by now, and the old record keeps its place until the finished one takes
    // its name.
    std::filesystem::rename(temporary, file, renamed);
    if (renamed) {
        error = "'" + file.string() + "' cannot be replaced: " + renamed.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace game
