#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonReader.h"
#include "engine/json/PointerIndex.h"
#include "game/Content/AuthoredRequirements.h"
#include "game/Content/ContentProblem.h"
#include "game/DataStorage/Episode/EpisodeData.h"

namespace game {

// Checks a content folder against what the game reads: starting from the settings asset and the
// sound table, every file they lead to is read as its record (member types, required, repeated and
// unknown members, nesting depth), the episode invariants the model's lookups rely on are tested, and every
// picture, sound and streaming-assets video that the files name must exist. Each problem is reported once,
// under the file it is in; a member the reader already faulted is not faulted again for what its
// default value breaks. Bad content never throws: everything becomes a problem.
class ContentChecker {
public:
    static constexpr std::string_view SettingsFile = "settings/game-settings.json";
    static constexpr std::string_view SoundTableFile = "audio/sounds.json";
    // Videos are named relative to this folder of the content folder.
    static constexpr std::string_view StreamingAssetsFolder = "StreamingAssets";
    // Point markers are placed on the reference canvas.
    static constexpr float CanvasWidth = 1080.0f;
    static constexpr float CanvasHeight = 1920.0f;

    explicit ContentChecker(std::filesystem::path contentDir);

    // Every problem, in the order the files are reached; empty when the content is sound.
    std::vector<ContentProblem> Run();

private:
    struct EpisodeId {
        std::int32_t id;
        std::string file;
        std::string pointer;
    };

    // Makes the JSON pointers of a record read from a file known to Pointer() while it is checked.
    class PointerScope {
    public:
        template <class T>
        PointerScope(ContentChecker& checker, T& record) : _checker(checker), _index(record) {
            _checker._indexes.push_back(&_index);
        }
        ~PointerScope() { _checker._indexes.pop_back(); }
        PointerScope(const PointerScope&) = delete;
        PointerScope& operator=(const PointerScope&) = delete;

    private:
        ContentChecker& _checker;
        engine::json::PointerIndex _index;
    };

    void CheckSettings();
    void CheckEpisodeList(const std::string& file, const std::string& referrer,
                          const std::string& referrerPointer);
    void CheckEpisodeFile(const std::string& file, const std::string& referrer,
                          const std::string& referrerPointer);
    void CheckEpisode(const std::string& file, EpisodeData& episode);
    void CheckChapters(const std::string& file, const EpisodeData& episode);
    void CheckCollections(const std::string& file, const EpisodeData& episode);
    void CheckAreas(const std::string& file, const EpisodeData& episode);
    void CheckFaceVideos(const std::string& file, const std::string& referrer,
                         const std::string& referrerPointer);
    void CheckPictures(const std::string& file, EpisodeData& episode);
    // Run once the list's episodes are read; `listed` is the number of its entries.
    void CheckEpisodeIds(std::size_t listed);
    void CheckSoundTable();

    // The text of a file named by the member `referrerPointer` of `referrer` (by nothing for the
    // two starting files), with its normal path in `normalPath`. An invalid path or a file that is
    // not there is the referrer's problem; one that cannot be read is the file's own. Nothing for
    // those, nor for a file already checked.
    std::optional<std::string> Open(const std::string& path, const std::string& referrer,
                                    const std::string& referrerPointer, std::string& normalPath);
    // Reads the text into `out` collecting the reader's problems (text that is not JSON among
    // them), the members authored content must hold, and the members no record declares.
    template <class T>
    void ReadRecord(const std::string& file, std::string_view text, T& out);

    void RequireVideo(const std::string& file, const std::string& pointer, const std::string& path,
                      bool required);
    // The normal form of a path, or nothing after reporting why it is not a valid one.
    std::optional<std::string> Normal(const std::string& file, const std::string& pointer,
                                      const std::string& path);
    bool IsFile(const std::filesystem::path& path) const;

    // The JSON pointer of a value of a record in scope (innermost scope first).
    template <class M>
    const std::string& Pointer(const M& value) const;

    void Add(const std::string& file, std::string pointer, std::string message);
    // Adds the problem unless one already stands at the pointer or above it in the same file: a
    // member of the wrong type, or a missing one, keeps a default that would break the invariants.
    void AddUnlessFaulty(const std::string& file, std::string pointer, std::string message);
    bool IsFaulty(const std::string& file, const std::string& pointer) const;

    std::filesystem::path _contentDir;
    std::vector<ContentProblem> _problems;
    std::set<std::string> _checked;
    std::vector<EpisodeId> _episodeIds;
    std::vector<const engine::json::PointerIndex*> _indexes;
};

// ContentChecker(contentDir).Run().
std::vector<ContentProblem> CheckContent(const std::filesystem::path& contentDir);

template <class T>
void ContentChecker::ReadRecord(const std::string& file, std::string_view text, T& out) {
    engine::json::JsonReader reader(engine::json::JsonReader::Mode::Collect);
    reader.Read<AuthoredRequirements>(text, out);
    for (const auto& problem : reader.Problems()) Add(file, problem.pointer, problem.message);
    for (const auto& unknown : reader.UnknownMembers()) Add(file, unknown.pointer, unknown.message);
}

template <class M>
const std::string& ContentChecker::Pointer(const M& value) const {
    for (auto index = _indexes.rbegin(); index != _indexes.rend(); ++index)
        if ((*index)->Contains(value)) return (*index)->Of(value);
    throw std::logic_error("ContentChecker: a pointer was asked for a value of no record in scope");
}

}  // namespace game
