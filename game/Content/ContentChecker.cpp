#include "game/Content/ContentChecker.h"

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <typeinfo>
#include <utility>

#include "engine/content/AssetError.h"
#include "engine/content/AssetWalker.h"
#include "engine/content/ContentPath.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "game/DataStorage/Episode/EpisodeDataAsset.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"
#include "game/Kernel/Installers/GameSettingsInstaller.h"
#include "game/Kernel/Services/AudioKey.h"
#include "game/Kernel/Services/SoundTable.h"

namespace game {

namespace {

std::string Member(std::string pointer, std::string_view name) {
    engine::json::AppendPointerToken(pointer, name);
    return pointer;
}

std::string Element(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// "ids 1, 2, 3", or "there are none".
std::string IdList(const std::map<std::int32_t, std::size_t>& ids) {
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

// The pictures of a record tree with their JSON pointers.
struct PictureCollector {
    std::vector<std::pair<std::string, std::string>> pictures;

    template <class U>
    void OnAsset(engine::AssetRef<U>&, const std::string&) {}
    void OnSprite(engine::SpriteRef& sprite, const std::string& pointer) {
        if (sprite.IsSet()) pictures.emplace_back(pointer, sprite.path);
    }
};

}  // namespace

ContentChecker::ContentChecker(std::filesystem::path contentDir) : _contentDir(std::move(contentDir)) {}

std::vector<ContentProblem> ContentChecker::Run() {
    _problems.clear();
    _checked.clear();
    _episodeIds.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(_contentDir, error)) {
        Add(_contentDir.string(), "", "content folder not found");
        return std::move(_problems);
    }
    // Only a fault of the checker itself (or the machine) gets here; it still becomes a problem.
    try {
        CheckSettings();
    } catch (const std::exception& e) {
        Add(std::string(SettingsFile), "", std::string("the check stopped: ") + e.what());
    }
    try {
        CheckSoundTable();
    } catch (const std::exception& e) {
        Add(std::string(SoundTableFile), "", std::string("the check stopped: ") + e.what());
    }
    return std::move(_problems);
}

void ContentChecker::CheckSettings() {
    std::string file;
    const auto document = Open(std::string(SettingsFile), "", "", file);
    if (!document) return;
    GameSettingsInstaller settings;
    ReadRecord(file, *document, "", settings);

    const MainSettings& main = settings.gameSettings.mainSettings;
    const std::string base = "/gameSettings/mainSettings";
    const std::pair<std::string_view, const std::string*> scenes[] = {
        {"firstSceneName", &main.firstSceneName},
        {"gameSceneName", &main.gameSceneName},
        {"lobbySceneName", &main.lobbySceneName}};
    for (const auto& [name, value] : scenes) {
        if (value->empty())
            AddUnlessFaulty(file, Member(base, name), "expected a scene name, found an empty string");
    }
    const std::string listPointer = Member(base, "defaultEpisodes");
    if (!main.defaultEpisodes.IsSet()) {
        AddUnlessFaulty(file, listPointer,
                        "expected the content path of the episode list, found an empty string");
        return;
    }
    CheckEpisodeList(main.defaultEpisodes.Path(), file, listPointer);
}

void ContentChecker::CheckEpisodeList(const std::string& path, const std::string& referrer,
                                      const std::string& referrerPointer) {
    std::string file;
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    EpisodesListAsset list;
    ReadRecord(file, *document, "", list);
    if (list.episodeAssets.empty())
        AddUnlessFaulty(file, "/episodeAssets", "the list needs at least one episode");

    std::map<std::string, std::string> listed;
    for (std::size_t i = 0; i < list.episodeAssets.size(); ++i) {
        const std::string pointer = Element("/episodeAssets", i);
        const auto& entry = list.episodeAssets[i];
        if (!entry.IsSet()) {
            AddUnlessFaulty(file, pointer,
                            "expected the content path of an episode asset, found an empty string");
            continue;
        }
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
    CheckEpisodeIds(list.episodeAssets.size());
}

void ContentChecker::CheckEpisodeFile(const std::string& path, const std::string& referrer,
                                      const std::string& referrerPointer) {
    std::string file;
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    if (!document->is_object()) {
        Add(file, "", "expected an object, found " + engine::json::DescribeJsonValue(*document));
        return;
    }
    // The episode record is read in place rather than through EpisodeDataAsset, whose shared
    // record reports all of its problems as one.
    const auto found = document->find("episodeData");
    if (found == document->end()) {
        Add(file, "/episodeData",
            "missing required member, expected " + engine::json::ExpectedText<EpisodeData>());
    } else {
        EpisodeData episode;
        ReadRecord(file, *found, "/episodeData", episode);
        CheckEpisode(file, episode);
    }
    for (const auto& item : document->items()) {
        if (item.key() == "episodeData") continue;
        Add(file, Member("", item.key()),
            "unknown member of " + engine::DemangledName(typeid(EpisodeDataAsset)) + ", ignored");
    }
}

void ContentChecker::CheckEpisode(const std::string& file, EpisodeData& episode) {
    _episodeIds.push_back({episode.id, file});
    CheckChapters(file, episode);
    CheckCollections(file, episode);
    CheckAreas(file, episode);
    CheckPictures(file, "/episodeData", episode);

    const std::string facePointer = "/episodeData/faceVideos";
    if (episode.faceVideos.IsSet()) {
        CheckFaceVideos(episode.faceVideos.Path(), file, facePointer);
        return;
    }
    for (std::size_t i = 0; i < episode.girlAreas.size(); ++i) {
        if (!episode.girlAreas[i].showFace) continue;
        AddUnlessFaulty(file, facePointer,
                        "areas with showFace need the episode's face clips, and none are named (" +
                            Element("/episodeData/girlAreas", i) + " has showFace)");
        break;
    }
}

void ContentChecker::CheckChapters(const std::string& file, const EpisodeData& episode) {
    const std::string base = "/episodeData/chapters";
    const std::size_t count = episode.chapters.size();
    if (count == 0) AddUnlessFaulty(file, base, "an episode needs at least one chapter");
    // The current chapter is looked up by id = chapters completed + 1, so ids must count up from 1.
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t id = episode.chapters[i].id;
        if (id == static_cast<std::int32_t>(i + 1)) continue;
        AddUnlessFaulty(file, Element(base, i) + "/id",
                        "chapter ids must run 1.." + std::to_string(count) + " in order; found " +
                            std::to_string(id) + " at position " + std::to_string(i + 1));
        break;
    }

    // Ids of entries whose id could not be read are unknown, so references are only judged when
    // every id was read.
    std::map<std::int32_t, std::size_t> areaIds;
    bool areasKnown = !IsFaulty(file, "/episodeData/girlAreas");
    for (std::size_t i = 0; i < episode.girlAreas.size(); ++i) {
        areasKnown = areasKnown && !IsFaulty(file, Element("/episodeData/girlAreas", i) + "/id");
        areaIds.emplace(episode.girlAreas[i].id, i);
    }
    std::map<std::int32_t, std::size_t> collectionIds;
    bool collectionsKnown = !IsFaulty(file, "/episodeData/collections");
    for (std::size_t i = 0; i < episode.collections.size(); ++i) {
        collectionsKnown =
            collectionsKnown && !IsFaulty(file, Element("/episodeData/collections", i) + "/id");
        collectionIds.emplace(episode.collections[i].id, i);
    }

    for (std::size_t c = 0; c < count; ++c) {
        const ChapterData& chapter = episode.chapters[c];
        const std::string chapterPointer = Element(base, c);
        RequireVideo(file, chapterPointer + "/backVideoPath", chapter.backVideoPath, true);
        if (chapter.points.empty())
            AddUnlessFaulty(file, chapterPointer + "/points", "a chapter needs at least one point");

        std::map<std::int32_t, std::size_t> pointIds;
        for (std::size_t p = 0; p < chapter.points.size(); ++p) {
            const ChapterPoint& point = chapter.points[p];
            const std::string pointer = Element(chapterPointer + "/points", p);
            if (const auto [at, fresh] = pointIds.emplace(point.id, p); !fresh) {
                AddUnlessFaulty(file, pointer + "/id",
                                "point ids must be unique within the chapter; found " +
                                    std::to_string(point.id) + " again (first at " +
                                    Element(chapterPointer + "/points", at->second) + ")");
            }
            if (areasKnown && !areaIds.contains(point.girlAreaId)) {
                AddUnlessFaulty(file, pointer + "/girlAreaId",
                                "girlAreaId must name a girlAreas entry (" + IdList(areaIds) + "); found " +
                                    std::to_string(point.girlAreaId));
            }
            if (collectionsKnown && !collectionIds.contains(point.collectionsId)) {
                AddUnlessFaulty(file, pointer + "/collectionsId",
                                "collectionsId must name a collections entry (" + IdList(collectionIds) +
                                    "); found " + std::to_string(point.collectionsId));
            }
            const ScreenPosition& at = point.screenPos;
            if (!(at.x >= 0 && at.x <= CanvasWidth && at.y >= 0 && at.y <= CanvasHeight)) {
                AddUnlessFaulty(file, pointer + "/screenPos",
                                "must lie on the " + engine::json::FloatToText(CanvasWidth) + " x " +
                                    engine::json::FloatToText(CanvasHeight) + " canvas; found (" +
                                    engine::json::FloatToText(at.x) + ", " + engine::json::FloatToText(at.y) +
                                    ")");
            }
        }
    }
}

void ContentChecker::CheckCollections(const std::string& file, const EpisodeData& episode) {
    const std::string base = "/episodeData/collections";
    std::map<std::int32_t, std::size_t> ids;
    for (std::size_t i = 0; i < episode.collections.size(); ++i) {
        const ChapterCollections& collection = episode.collections[i];
        const std::string pointer = Element(base, i);
        // Lookups take the first set with the id: a second one could never be awarded.
        if (const auto [at, fresh] = ids.emplace(collection.id, i); !fresh) {
            AddUnlessFaulty(file, pointer + "/id",
                            "collections ids must be unique; found " + std::to_string(collection.id) +
                                " again (first at " + Element(base, at->second) + ")");
        }
        for (std::size_t k = 0; k < collection.items.size(); ++k) {
            const CollectionItem& item = collection.items[k];
            const std::string itemPointer = Element(pointer + "/items", k);
            const auto type = static_cast<std::int32_t>(item.itemType);
            if (type < static_cast<std::int32_t>(CollectionItemType::Photo) ||
                type > static_cast<std::int32_t>(CollectionItemType::Tool)) {
                AddUnlessFaulty(
                    file, itemPointer + "/itemType",
                    "itemType must be 1 (Photo), 2 (Video) or 3 (Tool); found " + std::to_string(type));
            }
            if (!item.icon.IsSet())
                AddUnlessFaulty(file, itemPointer + "/icon",
                                "expected a picture content path, found an empty string");
        }
    }
}

void ContentChecker::CheckAreas(const std::string& file, const EpisodeData& episode) {
    const std::string base = "/episodeData/girlAreas";
    std::map<std::int32_t, std::size_t> ids;
    for (std::size_t i = 0; i < episode.girlAreas.size(); ++i) {
        const GirlAreaVideoData& area = episode.girlAreas[i];
        const std::string pointer = Element(base, i);
        if (const auto [at, fresh] = ids.emplace(area.id, i); !fresh) {
            AddUnlessFaulty(file, pointer + "/id",
                            "girlAreas ids must be unique; found " + std::to_string(area.id) +
                                " again (first at " + Element(base, at->second) + ")");
        }
        RequireVideo(file, pointer + "/pathIdleVideo", area.pathIdleVideo, true);
        RequireVideo(file, pointer + "/pathSmileVideo", area.pathSmileVideo, true);
        RequireVideo(file, pointer + "/pathFinalVideo", area.pathFinalVideo, true);
        if (!area.icon.IsSet())
            AddUnlessFaulty(file, pointer + "/icon",
                            "expected a picture content path, found an empty string");
    }
}

void ContentChecker::CheckPictures(const std::string& file, const std::string& prefix, EpisodeData& episode) {
    PictureCollector collector;
    engine::AssetWalker<PictureCollector>(collector).Walk(episode);
    for (const auto& [pointer, path] : collector.pictures) {
        const auto normal = Normal(file, prefix + pointer, path);
        if (normal && !IsFile(_contentDir / *normal))
            AddUnlessFaulty(file, prefix + pointer, "picture not found: " + *normal);
    }
}

void ContentChecker::CheckFaceVideos(const std::string& path, const std::string& referrer,
                                     const std::string& referrerPointer) {
    std::string file;
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    FaceVideoAsset face;
    ReadRecord(file, *document, "", face);
    RequireVideo(file, "/pathIdle", face.pathIdle, false);
    RequireVideo(file, "/pathLightSmile", face.pathLightSmile, false);
    RequireVideo(file, "/pathHardSmile", face.pathHardSmile, true);
}

void ContentChecker::CheckEpisodeIds(std::size_t listed) {
    // Other authored lists (music keys, galleries) are indexed by id - 1.
    std::map<std::int32_t, std::string> first;
    for (const auto& [id, file] : _episodeIds) {
        if (id < 1 || static_cast<std::size_t>(id) > listed) {
            AddUnlessFaulty(file, "/episodeData/id",
                            "episode ids must run 1.." + std::to_string(listed) +
                                ", one per listed episode; found " + std::to_string(id));
        } else if (const auto [at, fresh] = first.emplace(id, file); !fresh) {
            AddUnlessFaulty(file, "/episodeData/id",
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
    ReadRecord(file, *document, "", table);

    std::map<AudioKey, std::size_t> rows;
    bool keysKnown = !IsFaulty(file, "/sounds");
    for (std::size_t i = 0; i < table.sounds.size(); ++i) {
        const SoundTableEntry& row = table.sounds[i];
        const std::string pointer = Element("/sounds", i);
        if (row.clip.empty()) {
            AddUnlessFaulty(file, pointer + "/clip",
                            "expected the content path of a sound clip, found an empty string");
        } else if (const auto normal = Normal(file, pointer + "/clip", row.clip);
                   normal && !IsFile(_contentDir / *normal)) {
            AddUnlessFaulty(file, pointer + "/clip", "sound clip not found: " + *normal);
        }
        if (IsFaulty(file, pointer + "/key")) {
            keysKnown = false;
            continue;
        }
        // The service plays the first row of a key.
        if (const auto [at, fresh] = rows.emplace(row.key, i); !fresh) {
            AddUnlessFaulty(file, pointer + "/key",
                            "a second row for " + AudioKeyName(row.key) + " is never played (first at " +
                                Element("/sounds", at->second) + ")");
        }
    }
    if (keysKnown) {
        std::string missing;
        std::size_t count = 0;
        for (std::int32_t value = 0;; ++value) {
            const auto key = static_cast<AudioKey>(value);
            if (!ParseAudioKey(AudioKeyName(key))) break;
            if (rows.contains(key)) continue;
            missing += (count++ == 0 ? "" : ", ") + AudioKeyName(key);
        }
        if (count > 0)
            AddUnlessFaulty(file, "/sounds",
                            "no row for " + missing +
                                (count == 1 ? "; that key plays" : "; those keys play") + " nothing");
    }

    // What only the table's own parser checks (the mixer parameter names).
    bool clean = true;
    for (const auto& problem : _problems) clean = clean && problem.file != file;
    if (!clean) return;
    try {
        SoundTable::Parse(engine::json::ToCompactText(*document), file);
    } catch (const std::exception& e) {
        Add(file, "", e.what());
    }
}

std::optional<nlohmann::ordered_json> ContentChecker::Open(const std::string& path,
                                                           const std::string& referrer,
                                                           const std::string& referrerPointer,
                                                           std::string& normalPath) {
    const std::string& at = referrer.empty() ? path : referrer;
    const auto normal = Normal(at, referrerPointer, path);
    if (!normal) return std::nullopt;
    normalPath = *normal;
    if (!_checked.insert(normalPath).second) return std::nullopt;

    const std::filesystem::path full = _contentDir / normalPath;
    std::error_code error;
    const auto status = std::filesystem::status(full, error);
    if (!std::filesystem::exists(status)) {
        if (referrer.empty()) {
            Add(normalPath, "", "file not found in " + _contentDir.string());
        } else {
            AddUnlessFaulty(referrer, referrerPointer, "file not found: " + normalPath);
        }
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        if (referrer.empty()) {
            Add(normalPath, "", "not a file: " + full.string());
        } else {
            AddUnlessFaulty(referrer, referrerPointer, "not a file: " + normalPath);
        }
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    std::string text;
    if (in.is_open()) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        Add(normalPath, "", "cannot be read: " + full.string());
        return std::nullopt;
    }
    try {
        return engine::json::ParseJsonText(text);
    } catch (const engine::json::JsonError& e) {
        Add(normalPath, "", e.Detail());
        return std::nullopt;
    }
}

void ContentChecker::RequireVideo(const std::string& file, const std::string& pointer,
                                  const std::string& path, bool required) {
    if (path.empty()) {
        if (required)
            AddUnlessFaulty(file, pointer, "expected a streaming-assets video path, found an empty string");
        return;
    }
    const auto normal = Normal(file, pointer, path);
    if (!normal) return;
    const std::string shown = std::string(StreamingAssetsFolder) + "/" + *normal;
    if (!IsFile(_contentDir / shown)) AddUnlessFaulty(file, pointer, "video not found: " + shown);
}

std::optional<std::string> ContentChecker::Normal(const std::string& file, const std::string& pointer,
                                                  const std::string& path) {
    try {
        return engine::NormalizeContentPath(path);
    } catch (const engine::AssetError& e) {
        AddUnlessFaulty(file, pointer, "invalid path '" + path + "': " + e.Detail());
        return std::nullopt;
    }
}

bool ContentChecker::IsFile(const std::filesystem::path& path) const {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void ContentChecker::Add(const std::string& file, std::string pointer, std::string message) {
    _problems.push_back({file, std::move(pointer), std::move(message)});
}

void ContentChecker::AddUnlessFaulty(const std::string& file, std::string pointer, std::string message) {
    if (IsFaulty(file, pointer)) return;
    Add(file, std::move(pointer), std::move(message));
}

bool ContentChecker::IsFaulty(const std::string& file, const std::string& pointer) const {
    for (const auto& problem : _problems) {
        if (problem.file != file) continue;
        if (problem.pointer.empty() || problem.pointer == pointer) return true;
        if (pointer.size() > problem.pointer.size() && pointer.starts_with(problem.pointer) &&
            pointer[problem.pointer.size()] == '/')
            return true;
    }
    return false;
}

std::vector<ContentProblem> CheckContent(const std::filesystem::path& contentDir) {
    return ContentChecker(contentDir).Run();
}

}  // namespace game
