#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonReader.h"
#include "engine/json/PointerIndex.h"
#include "game/Content/AuthoredRequirements.h"
#include "game/Content/ContentProblem.h"
#include "game/Content/FileFacts.h"
#include "game/Content/MediaProbe.h"
#include "game/Content/MediaStamps.h"
#include "game/DataStorage/Episode/EpisodeData.h"
#include "game/Kernel/Services/AudioKey.h"

namespace game {

struct GameplayLayout;

struct GestureLayout;
struct GestureVideoArea;
struct LobbyLayout;
struct MainSettings;
struct SoundTable;

// Checks a content folder against what the game reads: starting from the settings asset and the
// sound table, every file they lead to is read as its record (member types, required, repeated and
// unknown members, nesting depth), the episode invariants the model's lookups rely on are tested, and every
// picture, sound and streaming-assets video that the files name must exist and, unless only presence is asked
// for, be playable by the library that plays it. Scene names must name scenes of the build fit for their
// role. Each problem is reported once, under the file it is in; a member the reader already faulted is not
// faulted again for what its default value breaks. Bad content never throws: everything becomes a problem.
class ContentChecker {
public:
    static constexpr std::string_view SettingsFile = "settings/game-settings.json";
    static constexpr std::string_view SoundTableFile = "audio/sounds.json";
    // Videos are named relative to this folder of the content folder.
    static constexpr std::string_view StreamingAssetsFolder = "StreamingAssets";

    // How far a media file is checked: that it is there and not empty, or also that it plays (its
    // first picture or sound is decoded, which takes a few milliseconds a file), or that it plays unless
    // its size and write time are those a former check found playable (`known`).
    enum class MediaCheck { Presence, Playable, Changed };
    enum class MediaKind { Video, Picture, Sound };
    // At most this many files are decoded at once.
    static constexpr unsigned kProbeThreads = 8;

    explicit ContentChecker(std::filesystem::path contentDir, MediaCheck media = MediaCheck::Playable,
                            MediaStamps known = {});

    // Every problem, in the order the files are reached; empty when the content is sound.
    std::vector<ContentProblem> Run();
    // Hands each video that plays, while the check has it open, to `reader` with its path under the content
    // folder, so that what else is read of it opens it no second time. Called on the probing threads,
    // several at once but each file on one; it must not throw.
    using VideoReader = std::function<void(const std::string& contentPath, engine::MediaFile& media)>;
    void AlsoReadVideos(VideoReader reader) { _videoReader = std::move(reader); }

    // After Run: every media file found playable (decoded, or unchanged since `known`), with its stamp.
    const MediaStamps& Playable() const { return _playable; }
    // The media files (content paths) the files the last run read name, whether or not they are there.
    const std::set<std::string>& NamedMedia() const { return _namedMedia; }
    // How many files the checker has looked at on disk: each path once a run, however often it is named.
    std::size_t FileLookups() const { return _files.Lookups(); }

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

    // A settings file, from the content folder, and the episode list it names.
    void CheckSettings(const std::string& path);
    void CheckSceneNames(const std::string& file, const MainSettings& main);
    void CheckEpisodeList(const std::string& file, const std::string& referrer,
                          const std::string& referrerPointer);
    void CheckEpisodeFile(const std::string& file, const std::string& referrer,
                          const std::string& referrerPointer);
    void CheckEpisode(const std::string& file, EpisodeData& episode);
    void CheckChapters(const std::string& file, const EpisodeData& episode);
    // Notes each point's area code; two points with one code could not be told apart in the gallery.
    // True when no episode or settings file had a problem: only then are every area and code known.
    bool EpisodesReadWell() const;
    void NoteAreaCodes(const std::string& file, const EpisodeData& episode, const ChapterData& chapter);
    void CheckChapterIds(const std::string& file, const EpisodeData& episode);
    // Point ids, positions and the ids they refer to; a null map is one whose ids could not all be read.
    void CheckPoints(const std::string& file, const ChapterData& chapter,
                     const std::map<std::int32_t, std::size_t>* areaIds,
                     const std::map<std::int32_t, std::size_t>* collectionIds);
    void CheckCollections(const std::string& file, const EpisodeData& episode);
    // The photo or video an item shows in the gallery, when it names one.
    void CheckItemPaths(const std::string& file, const EpisodeData& episode);
    void CheckAreas(const std::string& file, const EpisodeData& episode);
    void CheckFaceVideos(const std::string& file, const std::string& referrer,
                         const std::string& referrerPointer);
    void CheckPictures(const std::string& file, EpisodeData& episode);
    // Run once the list's episodes are read; `listed` is the number of its entries.
    void CheckEpisodeIds(std::size_t listed);
    void CheckSoundTable();
    // Each row's clip and key; fills `rows` with the first row of each key. False when a key could not
    // be read.
    bool CheckSoundRows(const std::string& file, const SoundTable& table,
                        std::map<AudioKey, std::size_t>& rows);
    void CheckEveryKeyHasRow(const std::string& file, const SoundTable& table,
                             const std::map<AudioKey, std::size_t>& rows);
    // content/lobby/lobby.json: the carousel, its colours, and every picture, video and sound it names.
    void CheckLobby();
    // The gameplay scene's tuning and art (gameplay/tap.json); run after the episodes.
    void CheckGameplay();
    void CheckGameplayTuning(const std::string& file, const GameplayLayout& layout);
    void CheckGameplayArt(const std::string& file, const GameplayLayout& layout);
    void CheckDragCodes(const std::string& file, const GameplayLayout& layout);
    // A music list has an entry for every listed episode; an optional one may also be empty (the
    // chapter's music then plays on).
    void CheckEpisodeMusic(const std::string& file, const std::vector<AudioKey>& audioKeys,
                           bool optional = true);
    // Each carousel card opens a listed episode.
    void CheckCardEpisodes(const std::string& file, const LobbyLayout& layout);
    // The gallery list (lobby/collection.json) and each episode's gallery; run after the episodes.
    void CheckGalleries();
    void CheckGallery(const std::string& path, const std::string& referrer,
                      const std::string& referrerPointer, std::int32_t episodeId);
    // The gesture patterns the drawing surfaces recognise (gestures/patterns.json).
    void CheckGestures();
    // The unlock ids an episode's areas and its completion give its gallery items.
    void NoteUnlockIds(const EpisodeData& episode);
    // The gesture scenes' file (gameplay/gesture.json): the bar, the patterns, the threshold, and a clip
    // set for every area of every episode; run after the episodes.
    void CheckGestureScenes();
    void CheckGestureLook(const std::string& file, const GestureLayout& layout);
    void CheckGesturePatterns(const std::string& file, const GestureLayout& layout);
    void CheckVideoAreas(const std::string& file, const GestureLayout& layout);
    void CheckVideoAreaIds(const std::string& file, const GestureVideoArea& entry);
    void CheckVideoAreaData(const std::string& path, const std::string& referrer,
                            const std::string& referrerPointer);
    // The settings files beside the one the game reads, one per gameplay scene.
    void CheckOtherSettings();
    void NoteAreaIds(const EpisodeData& episode);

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
    // Reports the media file at the content path `normal` (named at `pointer` of `file`) when it is
    // missing or, as far as _mediaCheck asks, cannot be played.
    void CheckMedia(const std::string& file, const std::string& pointer, MediaKind kind,
                    const std::string& normal);
    // Why the file cannot be played, or nothing; each file is probed once a run.
    std::optional<std::string> Unplayable(MediaKind kind, const std::string& normal);
    std::optional<std::string> Probe(MediaKind kind, const std::filesystem::path& full);
    // Decodes the media the gathering walk noted, several files at once, into _probed.
    void ProbeGathered();
    MediaProbe::VideoReader ReaderOf(const std::filesystem::path& full) const;
    // One walk over the content, reporting (or, while _gathering, only noting the media to decode).
    std::vector<ContentProblem> Walk();

    // The JSON pointer of a value of a record in scope (innermost scope first).
    template <class M>
    const std::string& Pointer(const M& value) const;

    void Add(const std::string& file, std::string pointer, std::string message);
    // Adds the problem unless one already stands at the pointer or above it in the same file: a
    // member of the wrong type, or a missing one, keeps a default that would break the invariants.
    void AddUnlessFaulty(const std::string& file, std::string pointer, std::string message);
    bool IsFaulty(const std::string& file, const std::string& pointer) const;

    std::filesystem::path _contentDir;
    MediaCheck _mediaCheck;
    MediaStamps _known;
    MediaStamps _playable;
    // Each file's status, looked at once a run.
    FileFacts _files;
    std::unique_ptr<MediaProbe> _probe;
    VideoReader _videoReader;
    std::map<std::pair<MediaKind, std::string>, std::optional<std::string>> _probed;
    bool _gathering = false;
    std::vector<std::pair<MediaKind, std::string>> _gathered;
    std::vector<ContentProblem> _problems;
    std::set<std::string> _checked;
    std::set<std::string> _namedMedia;
    std::vector<EpisodeId> _episodeIds;
    std::map<std::int32_t, std::set<std::int32_t>> _unlockIds;
    bool _galleryIdsKnown = false;
    // Episode id -> its area ids, for episodes whose areas could all be read.
    std::map<std::int32_t, std::set<std::int32_t>> _areaIds;
    // The code of every area point ("episode, chapter, point" written together), for the drag list,
    // with the ids of the first point that gave it and where it is ("file pointer").
    std::map<std::int32_t, std::pair<std::string, std::string>> _areaCodePoints;
    std::vector<const engine::json::PointerIndex*> _indexes;
};

// ContentChecker(contentDir, media).Run().
std::vector<ContentProblem> CheckContent(
    const std::filesystem::path& contentDir,
    ContentChecker::MediaCheck media = ContentChecker::MediaCheck::Playable);

// What the game's start and a reload check: everything check-content does, but of the media only
// those whose size or write time differ from `known`, the last good check's, are decoded. Each problem
// is described as Describe() writes it. Without problems, `known` becomes what this check found.
std::vector<std::string> DescribedStartProblems(const std::filesystem::path& contentDir, MediaStamps& known);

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
