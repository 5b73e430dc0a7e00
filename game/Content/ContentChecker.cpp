/*
 * Follows the authored content from the settings file to the episodes and on to other fixed files,
 * recording each fault as a file, a pointer and a message. Open yields a JSON file's text once per
 * walk, ReadRecord fills a record from it, and the Check methods compare values and test the media
 * named. Most faults go through AddUnlessFaulty, which drops those that follow from one already
 * recorded, so the order of the checks matters. When media are to be decoded, Run walks once to
 * gather them, ProbeGathered decodes them, and a second walk reports with the results in _probed.
 */
#include "game/Content/ContentChecker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <utility>

#include "engine/content/AssetError.h"
#include "engine/content/AssetWalker.h"
#include "engine/content/ContentPath.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "engine/stroke/GesturePatterns.h"
#include "game/Collection/CollectionList.h"
#include "game/DataStorage/Episode/EpisodeDataAsset.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Kernel/Installers/GameSettingsInstaller.h"
#include "game/Kernel/Services/AudioKey.h"
#include "game/Kernel/Services/SoundTable.h"
#include "game/Scenes/GameScenes.h"
#include "game/Scenes/GameplayLayout.h"
#include "game/Scenes/GestureLayout.h"
#include "game/Scenes/LobbyLayout.h"

namespace game {

namespace {

// "ids 1, 2, 3", or "there are none".
std::string IdList(const std::map<std::int32_t, std::size_t>& ids) {
    // The map is sorted by id, so the ids are listed in ascending order whatever their order in
    // the file; the mapped index is not used.
    if (ids.empty()) return "there are none";
    std::string text = "ids ";
    bool first = true;
    for (const auto& [id, index] : ids) {
        if (!first) text += ", ";
        first = false;
        text += std::to_string(id);
    }
    return text;
}

// For a position that looks written in canvas units: what it stands for.
std::string CanvasUnitsHint(const ScreenPosition& at) {
    // If the converted position still lies outside the screen, canvas units do not explain the
    // numbers either, and no hint is given.
    const ScreenPosition fraction = at.FromCanvasUnits();
    if (!fraction.IsInside()) return "";
    // Keeps four decimals so the suggestion is short enough to copy: 0.123456 becomes 1234.56, is
    // rounded to 1235 and comes out as 0.1235.
    const auto rounded = [](float value) {
        return engine::json::FloatToText(static_cast<float>(std::round(value * 10000.0f) / 10000.0f));
    };
    return "; if that is a place on the 1080 x 1920 canvas, write (" + rounded(fraction.x) + ", " +
           rounded(fraction.y) + ")";
}

// The pictures of a record tree.
struct PictureCollector {
    // These point into the walked record, which must outlive the collector. Unset sprites are left
    // out here; CheckCollections and CheckAreas report empty icons themselves.
    std::vector<const engine::SpriteRef*> pictures;

    template <class U>
    void OnAsset(engine::AssetRef<U>&, const std::string&) {}
    void OnSprite(engine::SpriteRef& sprite, const std::string&) {
        if (sprite.IsSet()) pictures.push_back(&sprite);
    }
};

// "'A', 'B' or 'C'".
template <std::size_t N>
std::string NameList(const std::array<std::string_view, N>& names) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) text += i + 1 == N ? " or " : ", ";
        text += "'" + std::string(names[i]) + "'";
    }
    return text;
}

// What the kind is called, and what cannot be done with a broken one.
std::pair<std::string_view, std::string_view> KindName(ContentChecker::MediaKind kind) {
    // The second word completes "cannot be ..." in CheckMedia's message. Both views refer to
    // string literals, so they stay valid after the return.
    switch (kind) {
        case ContentChecker::MediaKind::Video:
            return {"video", "played"};
        case ContentChecker::MediaKind::Picture:
            return {"picture", "loaded"};
        case ContentChecker::MediaKind::Sound:
            return {"sound clip", "played"};
    }
    return {"media file", "used"};
}

}  // namespace

// `_files` is built from the member `_contentDir`, not from the parameter, which has been moved
// from by then. The member must therefore stay declared before `_files`.
ContentChecker::ContentChecker(std::filesystem::path contentDir, MediaCheck media, MediaStamps known)
    : _contentDir(std::move(contentDir)), _mediaCheck(media), _known(std::move(known)), _files(_contentDir) {}

std::vector<ContentProblem> ContentChecker::Run() {
    // Files may have changed since a former run.
    _files.Clear();
    // Cleared once per run and not in Walk, because the second walk depends on what was decoded
    // and noted between the two.
    _probed.clear();
    _playable = {};
    if (_mediaCheck != MediaCheck::Presence) {
        // A first walk only notes the media to decode; they are decoded at once, in parallel, and the
        // walk that reports takes their results from _probed, so problems keep the order files are reached.
        _gathering = true;
        // These problems are returned only if nothing was gathered. Otherwise they are dropped,
        // since the second walk finds them again, together with the decoding faults, in one order.
        std::vector<ContentProblem> found = Walk();
        _gathering = false;
        // Nothing to decode: the first walk has seen all a second would, and found its problems.
        if (_gathered.empty()) return found;
        ProbeGathered();
    }
    return Walk();
}

// Makes one full pass over the content. Each group of checks has its own try block, so an
// exception in one becomes a problem of that group's file and the others still run.
std::vector<ContentProblem> ContentChecker::Walk() {
    _problems.clear();
    // Open refuses a file that is already in this set, so without clearing it the second walk
    // would read nothing.
    _checked.clear();
    _episodeIds.clear();
    _unlockIds.clear();
    _areaIds.clear();
    _areaCodePoints.clear();
    // _probed stays: the reporting walk takes what the gathered files decoded to from it.
    _namedMedia.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(_contentDir, error)) {
        // With no folder there is nothing to look up, so this one problem stands in for a "not
        // found" on each fixed file.
        Add(_contentDir.string(), "", "content folder not found");
        return std::move(_problems);
    }
    // Only a fault of the checker itself (or the machine) gets here; it still becomes a problem.
    try {
        // Settings come first because the episodes are reached through them. That fills the id
        // lists and records the problems that EpisodesReadWell looks for.
        CheckSettings(std::string(SettingsFile));
    } catch (const std::exception& e) {
        Add(std::string(SettingsFile), "", std::string("the check stopped: ") + e.what());
    }
    try {
        CheckSoundTable();
    } catch (const std::exception& e) {
        Add(std::string(SoundTableFile), "", std::string("the check stopped: ") + e.what());
    }
    try {
        CheckLobby();
    } catch (const std::exception& e) {
        Add(std::string(LobbyLayout::File), "", std::string("the check stopped: ") + e.what());
    }
    try {
        CheckGameplay();
    } catch (const std::exception& e) {
        Add(std::string(GameplayLayout::File), "", std::string("the check stopped: ") + e.what());
    }
    try {
        CheckGalleries();
    } catch (const std::exception& e) {
        Add(std::string(CollectionList::File), "", std::string("the check stopped: ") + e.what());
    }
    try {
        CheckGestures();
    } catch (const std::exception& e) {
        Add(std::string(engine::GesturePatterns::DefaultFile), "",
            std::string("the check stopped: ") + e.what());
    }
    try {
        CheckGestureScenes();
    } catch (const std::exception& e) {
        Add(std::string(GestureLayout::File), "", std::string("the check stopped: ") + e.what());
    }
    try {
        CheckOtherSettings();
    } catch (const std::exception& e) {
        Add(std::string(SettingsFile), "", std::string("the check stopped: ") + e.what());
    }
    if (!_gathering) _probe.reset();  // closes the mixer it may have opened
    // The member is left in an unspecified state by the move, and the clear at the start of the
    // next Walk makes it usable again.
    return std::move(_problems);
}

void ContentChecker::CheckSettings(const std::string& path) {
    std::string file;
    const auto document = Open(path, "", "", file);
    if (!document) return;
    GameSettingsInstaller settings;
    ReadRecord(file, *document, settings);
    // Declared after the record, so the scope ends before the record it describes is destroyed.
    // The Pointer calls for the record's members belong inside its lifetime.
    const PointerScope scope(*this, settings);

    const MainSettings& main = settings.gameSettings.mainSettings;
    // The loop goes over the members' addresses, so Pointer is asked about the record's own
    // strings and not about copies.
    for (const std::string* value : {&main.firstSceneName, &main.gameSceneName, &main.lobbySceneName}) {
        if (value->empty())
            AddUnlessFaulty(file, Pointer(*value), "expected a scene name, found an empty string");
    }
    CheckSceneNames(file, main);
    const std::string listPointer = Pointer(main.defaultEpisodes);
    if (!main.defaultEpisodes.IsSet()) {
        AddUnlessFaulty(file, listPointer,
                        "expected the content path of the episode list, found an empty string");
        return;
    }
    // The naming file and pointer go along, so a missing list is reported at the setting that
    // names it.
    CheckEpisodeList(main.defaultEpisodes.Path(), file, listPointer);
}

void ContentChecker::CheckSceneNames(const std::string& file, const MainSettings& main) {
    struct Role {
        // A reference, so that Pointer(role.value) below is given the record's member and not a
        // copy of it.
        const std::string& value;
        std::string allowed;  // empty: any scene of the build
        bool fits;
    };
    auto among = [](const auto& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const Role roles[] = {{main.firstSceneName, "", among(kGameSceneNames, main.firstSceneName)},
                          {main.gameSceneName, "a gameplay scene (" + NameList(kGameplaySceneNames) + ")",
                           among(kGameplaySceneNames, main.gameSceneName)},
                          {main.lobbySceneName, "the lobby scene '" + std::string(kLobbySceneName) + "'",
                           main.lobbySceneName == kLobbySceneName}};
    for (const Role& role : roles) {
        // CheckSettings has already reported an empty name.
        if (role.value.empty() || role.fits) continue;
        const std::string& pointer = Pointer(role.value);
        // Two different mistakes get two messages. A name outside kGameSceneNames gets the list of
        // all scenes; a real scene in the wrong role is told what that role accepts. The first
        // scene has no restriction, so it can only fail the first way.
        if (role.allowed.empty() || !among(kGameSceneNames, role.value)) {
            AddUnlessFaulty(
                file, pointer,
                "no scene is named '" + role.value + "'; the scenes are " + NameList(kGameSceneNames));
        } else {
            AddUnlessFaulty(file, pointer, "must name " + role.allowed + "; found '" + role.value + "'");
        }
    }
}

void ContentChecker::CheckEpisodeList(const std::string& path, const std::string& referrer,
                                      const std::string& referrerPointer) {
    std::string file;
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    EpisodesListAsset list;
    ReadRecord(file, *document, list);
    const PointerScope scope(*this, list);
    if (list.episodeAssets.empty())
        AddUnlessFaulty(file, Pointer(list.episodeAssets), "the list needs at least one episode");

    // Keyed by normalised path, so two spellings of one path count as the same file. Without this
    // check a repeat would pass unnoticed, as Open returns nothing for a file it has already read.
    std::map<std::string, std::string> listed;
    for (std::size_t i = 0; i < list.episodeAssets.size(); ++i) {
        const auto& entry = list.episodeAssets[i];
        const std::string& pointer = Pointer(entry);
        if (!entry.IsSet()) {
            AddUnlessFaulty(file, pointer,
                            "expected the content path of an episode asset, found an empty string");
            continue;
        }
        // Normal reports a malformed path at this entry itself, so the loop only has to move on.
        const auto normal = Normal(file, pointer, entry.Path());
        if (!normal) continue;
        // The database would hand both entries the same record, so the progress would hold one
        // episode twice.
        if (const auto [at, fresh] = listed.emplace(*normal, pointer); !fresh) {
            AddUnlessFaulty(file, pointer,
                            "lists '" + *normal + "' again (first at " + at->second +
                                "); each entry needs its own episode file");
            continue;
        }
        CheckEpisodeFile(*normal, file, pointer);
    }
    // Runs after the loop because it compares the ids of all episodes read. The count includes
    // empty and repeated entries, so the allowed range follows the list as written.
    CheckEpisodeIds(list.episodeAssets.size());
}

void ContentChecker::CheckEpisodeFile(const std::string& path, const std::string& referrer,
                                      const std::string& referrerPointer) {
    std::string file;
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    EpisodeDataAsset asset;
    ReadRecord(file, *document, asset);
    const PointerScope scope(*this, asset);
    CheckEpisode(file, *asset.episodeData);
}

void ContentChecker::CheckEpisode(const std::string& file, EpisodeData& episode) {
    // Kept with its file and pointer, because the range and uniqueness of the id can be judged
    // only when the other episodes have been read.
    _episodeIds.push_back({episode.id, file, Pointer(episode.id)});
    NoteUnlockIds(episode);
    NoteAreaIds(episode);
    CheckChapters(file, episode);
    CheckCollections(file, episode);
    CheckItemPaths(file, episode);
    CheckAreas(file, episode);
    CheckPictures(file, episode);

    const std::string& facePointer = Pointer(episode.faceVideos);
    if (episode.faceVideos.IsSet()) {
        CheckFaceVideos(episode.faceVideos.Path(), file, facePointer);
        return;
    }
    // Face clips may be left out as long as no area has showFace. One such area is enough for the
    // report, since the fault lies in the single faceVideos member, and the message names the
    // first area that needs it.
    for (std::size_t i = 0; i < episode.girlAreas.size(); ++i) {
        if (!episode.girlAreas[i].showFace) continue;
        AddUnlessFaulty(file, facePointer,
                        "areas with showFace need the episode's face clips, and none are named (" +
                            Pointer(episode.girlAreas[i]) + " has showFace)");
        break;
    }
}

bool ContentChecker::EpisodesReadWell() const {
    // Judges by the folder of the file a problem is recorded against. A missing video named by an
    // episode counts as well, because media faults are recorded against the file that names them.
    // The answer covers only what this walk has recorded so far.
    return std::none_of(_problems.begin(), _problems.end(), [](const ContentProblem& problem) {
        return problem.file.starts_with("episodes/") || problem.file.starts_with("settings/");
    });
}

void ContentChecker::NoteAreaCodes(const std::string& file, const EpisodeData& episode,
                                   const ChapterData& chapter) {
    for (const ChapterPoint& point : chapter.points) {
        // Writes the three ids as "episode,chapter,point", for example "1,2,3", which is the form
        // AreaCode takes. Ids for which it gives no code are skipped.
        const std::string played =
            std::to_string(episode.id) + "," + std::to_string(chapter.id) + "," + std::to_string(point.id);
        const std::optional<std::int32_t> code = GameplayProgressBar::AreaCode(played);
        if (!code) continue;
        // The same ids twice are a repeated point id, named on their own.
        const auto [first, fresh] =
            _areaCodePoints.emplace(*code, std::pair(played, file + " " + Pointer(point)));
        // The map lasts for the whole walk, so points are compared across chapters and episodes.
        // The same code from different ids is a clash; the same code from equal ids is a repeat
        // that CheckPoints reports.
        if (!fresh && first->second.first != played) {
            AddUnlessFaulty(file, Pointer(point.id),
                            "episode " + std::to_string(episode.id) + ", chapter " +
                                std::to_string(chapter.id) + ", point " + std::to_string(point.id) +
                                " has the unlock id " + std::to_string(*code) + " of the point at " +
                                first->second.second +
                                ": the gallery and the game's saved last win could not tell them apart "
                                "(keep chapter and point ids to one digit)");
        }
    }
}

void ContentChecker::CheckChapters(const std::string& file, const EpisodeData& episode) {
    CheckChapterIds(file, episode);

    // Ids of entries whose id could not be read are unknown, so references are only judged when
    // every id was read.
    std::map<std::int32_t, std::size_t> areaIds;
    // CheckEpisode calls this before CheckCollections and CheckAreas. A repeated id, which they
    // record at the same pointer, therefore does not make the ids count as unknown here.
    bool areasKnown = !IsFaulty(file, Pointer(episode.girlAreas));
    for (std::size_t i = 0; i < episode.girlAreas.size(); ++i) {
        areasKnown = areasKnown && !IsFaulty(file, Pointer(episode.girlAreas[i].id));
        // For a repeated id, emplace keeps the first entry. That is enough here, since references
        // only ask whether the id exists.
        areaIds.emplace(episode.girlAreas[i].id, i);
    }
    std::map<std::int32_t, std::size_t> collectionIds;
    bool collectionsKnown = !IsFaulty(file, Pointer(episode.collections));
    for (std::size_t i = 0; i < episode.collections.size(); ++i) {
        collectionsKnown = collectionsKnown && !IsFaulty(file, Pointer(episode.collections[i].id));
        collectionIds.emplace(episode.collections[i].id, i);
    }

    for (const ChapterData& chapter : episode.chapters) {
        NoteAreaCodes(file, episode, chapter);
        RequireVideo(file, Pointer(chapter.backVideoPath), chapter.backVideoPath, true);
        if (chapter.points.empty())
            AddUnlessFaulty(file, Pointer(chapter.points), "a chapter needs at least one point");
        // A null map tells CheckPoints not to judge that kind of reference, which avoids a false
        // report for each point when a single id was unreadable.
        CheckPoints(file, chapter, areasKnown ? &areaIds : nullptr,
                    collectionsKnown ? &collectionIds : nullptr);
    }
}

void ContentChecker::CheckChapterIds(const std::string& file, const EpisodeData& episode) {
    const std::size_t count = episode.chapters.size();
    if (count == 0) AddUnlessFaulty(file, Pointer(episode.chapters), "an episode needs at least one chapter");
    // The current chapter is looked up by id = chapters completed + 1, so ids must count up from 1.
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t id = episode.chapters[i].id;
        // Expects position + 1, so this one comparison catches gaps, repeats and wrong order. Ids
        // 1, 3, 2 give "found 3 at position 2".
        if (id == static_cast<std::int32_t>(i + 1)) continue;
        AddUnlessFaulty(file, Pointer(episode.chapters[i].id),
                        "chapter ids must run 1.." + std::to_string(count) + " in order; found " +
                            std::to_string(id) + " at position " + std::to_string(i + 1));
        // One misplaced id usually shifts those after it, so only the first is reported.
        break;
    }
}

void ContentChecker::CheckPoints(const std::string& file, const ChapterData& chapter,
                                 const std::map<std::int32_t, std::size_t>* areaIds,
                                 const std::map<std::int32_t, std::size_t>* collectionIds) {
    // Made anew for each chapter, so two chapters may use the same point ids. The stored index
    // lets the message name the first holder.
    std::map<std::int32_t, std::size_t> pointIds;
    for (std::size_t p = 0; p < chapter.points.size(); ++p) {
        const ChapterPoint& point = chapter.points[p];
        if (const auto [at, fresh] = pointIds.emplace(point.id, p); !fresh) {
            AddUnlessFaulty(file, Pointer(point.id),
                            "point ids must be unique within the chapter; found " + std::to_string(point.id) +
                                " again (first at " + Pointer(chapter.points[at->second]) + ")");
        }
        // An absent map skips the test; an empty one does not, and then the message says "there
        // are none".
        if (areaIds && !areaIds->contains(point.girlAreaId)) {
            AddUnlessFaulty(file, Pointer(point.girlAreaId),
                            "girlAreaId must name a girlAreas entry (" + IdList(*areaIds) + "); found " +
                                std::to_string(point.girlAreaId));
        }
        if (collectionIds && !collectionIds->contains(point.collectionsId)) {
            AddUnlessFaulty(file, Pointer(point.collectionsId),
                            "collectionsId must name a collections entry (" + IdList(*collectionIds) +
                                "); found " + std::to_string(point.collectionsId));
        }
        const ScreenPosition& at = point.screenPos;
        if (!at.IsInside()) {
            // Only a value above 1 suggests canvas units. (540, 960) asks for a hint, while (-0.2,
            // 0.5) is reported without one.
            const bool canvasUnits = at.x > 1 || at.y > 1;
            AddUnlessFaulty(
                file, Pointer(point.screenPos),
                "x and y are fractions of the chapter screen, each from 0 to 1 ((0.5, 0.5) is its "
                "centre); found (" +
                    engine::json::FloatToText(at.x) + ", " + engine::json::FloatToText(at.y) + ")" +
                    (canvasUnits ? CanvasUnitsHint(at) : ""));
        }
    }
}

void ContentChecker::CheckCollections(const std::string& file, const EpisodeData& episode) {
    std::map<std::int32_t, std::size_t> ids;
    for (std::size_t i = 0; i < episode.collections.size(); ++i) {
        const ChapterCollections& collection = episode.collections[i];
        // Lookups take the first set with the id: a second one could never be awarded.
        if (const auto [at, fresh] = ids.emplace(collection.id, i); !fresh) {
            AddUnlessFaulty(file, Pointer(collection.id),
                            "collections ids must be unique; found " + std::to_string(collection.id) +
                                " again (first at " + Pointer(episode.collections[at->second]) + ")");
        }
        for (std::size_t k = 0; k < collection.items.size(); ++k) {
            const CollectionItem& item = collection.items[k];
            // Compared as a number because the record can hold a value that is none of the
            // enumerators; 0 and 4 are both reported.
            const auto type = static_cast<std::int32_t>(item.itemType);
            if (type < static_cast<std::int32_t>(CollectionItemType::Photo) ||
                type > static_cast<std::int32_t>(CollectionItemType::Tool)) {
                AddUnlessFaulty(
                    file, Pointer(item.itemType),
                    "itemType must be 1 (Photo), 2 (Video) or 3 (Tool); found " + std::to_string(type));
            }
            // Only emptiness is judged here. An icon that is set is resolved and loaded through
            // CheckPictures.
            if (!item.icon.IsSet())
                AddUnlessFaulty(file, Pointer(item.icon),
                                "expected a picture content path, found an empty string");
        }
    }
}

void ContentChecker::CheckItemPaths(const std::string& file, const EpisodeData& episode) {
    for (const ChapterCollections& collection : episode.collections) {
        for (const CollectionItem& item : collection.items) {
            // An item with no path shows nothing; a tool is never shown.
            if (item.path.empty()) continue;
            const std::string& pointer = Pointer(item.path);
            // The type decides where the path is looked up: a video under the streaming-assets
            // folder, a photo directly under the content folder. An item whose type is out of
            // range matches neither branch, and CheckCollections has already reported that type.
            if (item.itemType == CollectionItemType::Video) {
                RequireVideo(file, pointer, item.path, false);
            } else if (item.itemType == CollectionItemType::Photo) {
                if (const auto normal = Normal(file, pointer, item.path))
                    CheckMedia(file, pointer, MediaKind::Picture, *normal);
            }
        }
    }
}

void ContentChecker::CheckAreas(const std::string& file, const EpisodeData& episode) {
    std::map<std::int32_t, std::size_t> ids;
    for (std::size_t i = 0; i < episode.girlAreas.size(); ++i) {
        const GirlAreaVideoData& area = episode.girlAreas[i];
        // An area found again is still checked for its videos and icon below, so its other faults
        // appear in the same run.
        if (const auto [at, fresh] = ids.emplace(area.id, i); !fresh) {
            AddUnlessFaulty(file, Pointer(area.id),
                            "girlAreas ids must be unique; found " + std::to_string(area.id) +
                                " again (first at " + Pointer(episode.girlAreas[at->second]) + ")");
        }
        // All three clips are required, so an empty path is a fault and not an absent option.
        for (const std::string* video : {&area.pathIdleVideo, &area.pathSmileVideo, &area.pathFinalVideo})
            RequireVideo(file, Pointer(*video), *video, true);
        if (!area.icon.IsSet())
            AddUnlessFaulty(file, Pointer(area.icon),
                            "expected a picture content path, found an empty string");
    }
}

void ContentChecker::CheckPictures(const std::string& file, EpisodeData& episode) {
    PictureCollector collector;
    // Walks the whole episode record and collects each sprite that is set. This needs a non-const
    // episode because the walker's callbacks take non-const references.
    engine::AssetWalker<PictureCollector>(collector).Walk(episode);
    for (const engine::SpriteRef* picture : collector.pictures) {
        const std::string& pointer = Pointer(*picture);
        // Pictures are relative to the content folder, so unlike videos they get no folder in
        // front.
        if (const auto normal = Normal(file, pointer, picture->path))
            CheckMedia(file, pointer, MediaKind::Picture, *normal);
    }
}

void ContentChecker::CheckFaceVideos(const std::string& path, const std::string& referrer,
                                     const std::string& referrerPointer) {
    std::string file;
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    FaceVideoAsset face;
    ReadRecord(file, *document, face);
    const PointerScope scope(*this, face);
    // The first two clips may be left empty, but one that is named must still exist and play. Only
    // the hard smile is required. A face file shared by several episodes is checked once, because
    // Open returns nothing the second time.
    RequireVideo(file, Pointer(face.pathIdle), face.pathIdle, false);
    RequireVideo(file, Pointer(face.pathLightSmile), face.pathLightSmile, false);
    RequireVideo(file, Pointer(face.pathHardSmile), face.pathHardSmile, true);
}

void ContentChecker::CheckEpisodeIds(std::size_t listed) {
    // Other authored lists (music keys, galleries) are indexed by id - 1.
    std::map<std::int32_t, std::string> first;
    for (const auto& [id, file, pointer] : _episodeIds) {
        // With 3 entries listed, ids 1, 2 and 3 pass while 0, 4 and negative ones are reported. An
        // episode whose file could not be opened has no entry in _episodeIds, so its absence
        // causes no report here.
        if (id < 1 || static_cast<std::size_t>(id) > listed) {
            AddUnlessFaulty(file, pointer,
                            "episode ids must run 1.." + std::to_string(listed) +
                                ", one per listed episode; found " + std::to_string(id));
        } else if (const auto [at, fresh] = first.emplace(id, file); !fresh) {
            // Reached only by ids within the range, so an id gets either the range message or the
            // repeat message, not both.
            AddUnlessFaulty(file, pointer,
                            "episode ids must be unique; found " + std::to_string(id) + " again (first in " +
                                at->second + ")");
        }
    }
}

void ContentChecker::CheckSoundTable() {
    std::string file;
    const auto document = Open(std::string(SoundTableFile), "", "", file);
    if (!document) return;
    SoundTable table;
    ReadRecord(file, *document, table);
    const PointerScope scope(*this, table);

    std::map<AudioKey, std::size_t> rows;
    // Missing keys are looked for only if all keys could be read. Otherwise a row with an
    // unreadable key might be the very one reported missing.
    if (CheckSoundRows(file, table, rows)) CheckEveryKeyHasRow(file, table, rows);

    // What only the table's own parser checks (the mixer parameter names).
    bool clean = true;
    // The parser runs only when nothing is recorded against this file, a faulty clip included, so
    // it does not report again what the checks above have found.
    for (const auto& problem : _problems) clean = clean && problem.file != file;
    if (!clean) return;
    try {
        SoundTable::Parse(*document, file);
    } catch (const std::exception& e) {
        // The parser's message comes without a pointer, so the problem stands for the whole file.
        Add(file, "", e.what());
    }
}

bool ContentChecker::CheckSoundRows(const std::string& file, const SoundTable& table,
                                    std::map<AudioKey, std::size_t>& rows) {
    // Fills `rows` with the first row of each key and returns whether all keys could be read,
    // which tells the caller whether `rows` is complete.
    bool keysKnown = !IsFaulty(file, Pointer(table.sounds));
    for (std::size_t i = 0; i < table.sounds.size(); ++i) {
        const SoundTableEntry& row = table.sounds[i];
        if (row.clip.empty()) {
            AddUnlessFaulty(file, Pointer(row.clip),
                            "expected the content path of a sound clip, found an empty string");
        } else if (const auto normal = Normal(file, Pointer(row.clip), row.clip)) {
            CheckMedia(file, Pointer(row.clip), MediaKind::Sound, *normal);
        }
        // The key of such a row says nothing reliable, so it is kept out of `rows`. Entered there,
        // it could pass for a repeat or hide a key that has no row.
        if (IsFaulty(file, Pointer(row.key))) {
            keysKnown = false;
            continue;
        }
        // The service plays the first row of a key.
        if (const auto [at, fresh] = rows.emplace(row.key, i); !fresh) {
            AddUnlessFaulty(file, Pointer(row.key),
                            "a second row for " + AudioKeyName(row.key) + " is never played (first at " +
                                Pointer(table.sounds[at->second]) + ")");
        }
    }
    return keysKnown;
}

void ContentChecker::CheckEveryKeyHasRow(const std::string& file, const SoundTable& table,
                                         const std::map<AudioKey, std::size_t>& rows) {
    std::string missing;
    std::size_t count = 0;
    // Counts up from 0 until a value's name no longer parses back to a key. The keys must
    // therefore be numbered from 0 without gaps, since a gap would end the search and leave later
    // keys unchecked.
    for (std::int32_t value = 0;; ++value) {
        const auto key = static_cast<AudioKey>(value);
        if (!ParseAudioKey(AudioKeyName(key))) break;
        if (rows.contains(key)) continue;
        // The counter picks the separator before it is raised, giving "A" and then "A, B".
        // Afterwards it chooses between the singular and plural wording.
        missing += (count++ == 0 ? "" : ", ") + AudioKeyName(key);
    }
    if (count > 0)
        AddUnlessFaulty(
            file, Pointer(table.sounds),
            "no row for " + missing + (count == 1 ? "; that key plays" : "; those keys play") + " nothing");
}

// Returns the file's text, or nothing if it cannot be had or was already taken in this walk.
// Callers simply stop in either case, because a fault has been recorded by then and a repeat has
// nothing new to tell.
std::optional<std::string> ContentChecker::Open(const std::string& path, const std::string& referrer,
                                                const std::string& referrerPointer, std::string& normalPath) {
    // A fixed file has no referrer, so a fault in its path is recorded against the path itself.
    const std::string& at = referrer.empty() ? path : referrer;
    const auto normal = Normal(at, referrerPointer, path);
    if (!normal) return std::nullopt;
    normalPath = *normal;
    // Marked before the file is looked up, so a missing file named in two places is reported only
    // at the first.
    if (!_checked.insert(normalPath).second) return std::nullopt;

    const std::filesystem::path full = _contentDir / normalPath;
    const FileFacts::Facts& facts = _files.Of(normalPath);
    if (!facts.Exists()) {
        // A fixed file gets the problem itself, with an empty pointer. For a file that another one
        // names, the problem goes to the naming member, where the author would correct it.
        if (referrer.empty()) {
            Add(normalPath, "", "file not found in " + _contentDir.string());
        } else {
            AddUnlessFaulty(referrer, referrerPointer, "file not found: " + normalPath);
        }
        return std::nullopt;
    }
    if (!facts.IsFile()) {
        if (referrer.empty()) {
            Add(normalPath, "", "not a file: " + full.string());
        } else {
            AddUnlessFaulty(referrer, referrerPointer, "not a file: " + normalPath);
        }
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    std::string text;
    if (in.is_open()) {
        // Read whole: a byte at a time is most of the reading of thousands of small files.
        std::ostringstream whole;
        // For an empty file this sets the fail bit on `whole`, not on `in`. The result is then an
        // empty text, not "cannot be read", and the caller's ReadRecord has to deal with it.
        whole << in.rdbuf();
        text = std::move(whole).str();
    }
    if (!in.is_open() || in.bad()) {
        Add(normalPath, "", "cannot be read: " + full.string());
        return std::nullopt;
    }
    return text;
}

void ContentChecker::RequireVideo(const std::string& file, const std::string& pointer,
                                  const std::string& path, bool required) {
    // An empty optional path is accepted without a lookup. Any other path is checked in full,
    // whether required or not.
    if (path.empty()) {
        if (required)
            AddUnlessFaulty(file, pointer, "expected a streaming-assets video path, found an empty string");
        return;
    }
    const auto normal = Normal(file, pointer, path);
    if (!normal) return;
    // The folder goes in front only after normalising. From here on, in _namedMedia, _probed and
    // the stamps, the path is relative to the content folder.
    CheckMedia(file, pointer, MediaKind::Video, std::string(StreamingAssetsFolder) + "/" + *normal);
}

std::optional<std::string> ContentChecker::Normal(const std::string& file, const std::string& pointer,
                                                  const std::string& path) {
    try {
        // Only AssetError counts as a bad path. Any other exception climbs to Walk, which reports
        // that the check stopped.
        return engine::NormalizeContentPath(path);
    } catch (const engine::AssetError& e) {
        AddUnlessFaulty(file, pointer, "invalid path '" + path + "': " + e.Detail());
        return std::nullopt;
    }
}

void ContentChecker::CheckMedia(const std::string& file, const std::string& pointer, MediaKind kind,
                                const std::string& normal) {
    // Noted before any test, so the set also holds media that are missing or broken.
    _namedMedia.insert(normal);
    const auto [name, verb] = KindName(kind);
    const std::string what(name);
    const FileFacts::Facts& facts = _files.Of(normal);
    if (!facts.Exists()) {
        AddUnlessFaulty(file, pointer, what + " not found: " + normal);
    } else if (!facts.IsFile()) {
        AddUnlessFaulty(file, pointer, what + " is not a file: " + normal);
    } else if (const auto reason = Unplayable(kind, normal)) {
        AddUnlessFaulty(file, pointer,
                        what + " cannot be " + std::string(verb) + ": " + normal + ": " + *reason);
    }
}

// Returns why the file cannot be used. An empty result means that no fault is known, which also
// covers files not decoded in this mode and files only gathered so far.
std::optional<std::string> ContentChecker::Unplayable(MediaKind kind, const std::string& normal) {
    // The kind belongs to the key, since one file named both as a picture and as a sound needs a
    // verdict for each.
    const auto key = std::make_pair(kind, normal);
    if (const auto found = _probed.find(key); found != _probed.end()) return found->second;
    const std::filesystem::path full = _contentDir / normal;
    const std::optional<MediaStamps::Stamp>& stamp = _files.Of(normal).stamp;
    std::optional<std::string> reason;
    // An empty file is refused in each mode, even Presence, because its size settles the matter
    // without decoding.
    if (stamp && stamp->size == 0) {
        reason = "the file is empty";
    } else if (_mediaCheck == MediaCheck::Presence ||
               (_mediaCheck == MediaCheck::Changed && stamp && _known.Unchanged(normal, *stamp))) {
        // Not decoded: only being there is asked, or it is as it was when it last played.
    } else if (_gathering) {
        _gathered.push_back(key);
        return std::nullopt;  // not kept: the reporting walk finds it decoded
    } else {
        reason = Probe(kind, full);
    }
    // Files skipped as unchanged are noted again, so the new stamps cover them as well as those
    // decoded now. Presence mode notes nothing, because being there does not show that a file
    // plays.
    if (!reason && stamp && _mediaCheck != MediaCheck::Presence) _playable.Note(normal, *stamp);
    return _probed.emplace(key, std::move(reason)).first->second;
}

std::optional<std::string> ContentChecker::Probe(MediaKind kind, const std::filesystem::path& full) {
    // Made on first use and kept for later files. Probe is called only from the thread that runs
    // the checker; the workers in ProbeGathered use the static VideoOnAnyThread instead.
    if (!_probe) _probe = std::make_unique<MediaProbe>();
    switch (kind) {
        case MediaKind::Video:
            return _probe->Video(full, ReaderOf(full));
        case MediaKind::Picture:
            return MediaProbe::Picture(full);
        case MediaKind::Sound:
            return _probe->Sound(full);
    }
    return std::nullopt;
}

MediaProbe::VideoReader ContentChecker::ReaderOf(const std::filesystem::path& full) const {
    if (!_videoReader) return {};
    // Turns the full path back into one relative to the content folder, with forward slashes, the
    // same form as the keys in _probed. The path is copied into the lambda, but `this` is not
    // owned, so the reader must not outlive the checker.
    return [this, path = full.lexically_relative(_contentDir).generic_string()](engine::MediaFile& media) {
        _videoReader(path, media);
    };
}

void ContentChecker::ProbeGathered() {
    std::vector<std::pair<MediaKind, std::string>> files;
    for (auto& key : _gathered)
        if (!_probed.contains(key)) files.push_back(key);
    _gathered.clear();
    std::sort(files.begin(), files.end());
    // A gathered file gets no verdict in the first walk, so it is added again each time it is
    // named. Sorting brings the repeats together for unique, and each file is then decoded once by
    // one thread.
    files.erase(std::unique(files.begin(), files.end()), files.end());
    // One slot for each file, sized beforehand, so the threads write to different elements and
    // need no lock.
    std::vector<std::optional<std::string>> reasons(files.size());
    // Videos decode on worker threads, each file on its own, while the main thread loads the pictures and
    // sounds: SDL, under both of their libraries, keeps state that is not safe to share between threads
    // (a mixer opened after pictures had loaded on several threads now and then took no OGG file).
    std::atomic<std::size_t> next = 0;
    auto work = [&] {
        // The counter runs over all kinds, and files other than videos are passed over here
        // because the main thread handles them in its own loop.
        for (std::size_t i = next++; i < files.size(); i = next++)
            if (files[i].first == MediaKind::Video)
                reasons[i] = MediaProbe::VideoOnAnyThread(_contentDir / files[i].second,
                                                          ReaderOf(_contentDir / files[i].second));
    };
    // At least 2, even where hardware_concurrency returns 0, so one worker decodes videos while
    // the main thread is busy with pictures and sounds.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, kProbeThreads);
    std::vector<std::jthread> workers;
    // Starts at 1 because the main thread is the remaining one: a limit of 4 starts 3 workers.
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].first != MediaKind::Video)
            reasons[i] = Probe(files[i].first, _contentDir / files[i].second);
    // With its own files done, the main thread helps with the videos still waiting.
    work();
    // `reasons` may be read only after the last worker has finished.
    for (auto& worker : workers) worker.join();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Only a file that decoded without fault is noted as playable. The test must come before
        // the next statement, which moves the reason away.
        if (const auto& stamp = _files.Of(files[i].second).stamp; stamp && !reasons[i])
            _playable.Note(files[i].second, *stamp);
        _probed.emplace(files[i], std::move(reasons[i]));
    }
}

void ContentChecker::Add(const std::string& file, std::string pointer, std::string message) {
    _problems.push_back({file, std::move(pointer), std::move(message)});
}

// Records a fault unless an earlier one covers the same place. The first problem at a pointer thus
// wins, and a later check needs no test of its own for whether the value was read properly.
void ContentChecker::AddUnlessFaulty(const std::string& file, std::string pointer, std::string message) {
    if (IsFaulty(file, pointer)) return;
    Add(file, std::move(pointer), std::move(message));
}

bool ContentChecker::IsFaulty(const std::string& file, const std::string& pointer) const {
    for (const auto& problem : _problems) {
        if (problem.file != file) continue;
        // A problem without a pointer concerns the whole file and covers everything in it.
        if (problem.pointer.empty() || problem.pointer == pointer) return true;
        // A fault also covers what lies beneath it: /points covers /points/0/id. Requiring the
        // slash keeps /points/1 from covering /points/10. A fault in a child does not cover its
        // parent.
        if (pointer.size() > problem.pointer.size() && pointer.starts_with(problem.pointer) &&
            pointer[problem.pointer.size()] == '/')
            return true;
    }
    return false;
}

std::vector<ContentProblem> CheckContent(const std::filesystem::path& contentDir,
                                         ContentChecker::MediaCheck media) {
    return ContentChecker(contentDir, media).Run();
}

std::vector<std::string> DescribedStartProblems(const std::filesystem::path& contentDir, MediaStamps& known) {
    // The checker takes its own copy of `known`, so the caller's stamps stay as they were while it
    // runs.
    ContentChecker checker(contentDir, ContentChecker::MediaCheck::Changed, known);
    std::vector<std::string> described;
    for (const ContentProblem& problem : checker.Run()) described.push_back(Describe(problem));
    // Replaced only when the run found no problem. After a faulty run the old stamps remain, so
    // files that have changed since are decoded again next time. Playable is filled by Run, so it
    // must be read after it.
    if (described.empty()) known = checker.Playable();
    return described;
}

}  // namespace game
