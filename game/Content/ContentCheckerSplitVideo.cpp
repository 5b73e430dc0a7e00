/*
 * Checks the content of the split-video scene. CheckGestureScenes reads the layout file once and
 * hands it to checks of its look, its gesture patterns and its video areas; the last two follow
 * paths into further files. NoteAreaIds must have run for the episodes first, since the video
 * areas are compared both ways with _areaIds: an entry must name a known area, and a known area
 * needs an entry. CheckOtherSettings stands apart and passes the remaining settings files to
 * CheckSettings.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/stroke/GesturePatterns.h"
#include "game/Content/ContentChecker.h"
#include "game/Scenes/GestureLayout.h"
#include "game/Scenes/LobbyLayout.h"

namespace game {

// The subscript makes the episode's entry even when it has no areas, so its id still counts as
// known. Episodes that share an id have their areas merged.
void ContentChecker::NoteAreaIds(const EpisodeData& episode) {
    std::set<std::int32_t>& ids = _areaIds[episode.id];
    for (const GirlAreaVideoData& area : episode.girlAreas) ids.insert(area.id);
}

void ContentChecker::CheckGestureScenes() {
    std::string file;
    const auto document = Open(std::string(GestureLayout::File), "", "", file);
    if (!document) return;
    GestureLayout layout;
    ReadRecord(file, *document, layout);
    const PointerScope scope(*this, layout);
    CheckGestureLook(file, layout);
    CheckGesturePatterns(file, layout);
    CheckVideoAreas(file, layout);
    CheckEpisodeMusic(file, layout.audioKeys);
}

void ContentChecker::CheckGestureLook(const std::string& file, const GestureLayout& layout) {
    // Index 1 is the drag look: the bar reads it whatever the area.
    for (const auto* list : {&layout.progressBars, &layout.colors, &layout.startText}) {
        if (list->size() < 2)
            AddUnlessFaulty(file, Pointer(*list),
                            "needs two entries (every area's look, then the drag look)");
    }
    std::vector<const std::string*> pictures{&layout.marker};
    for (const std::string& picture : layout.progressBars) pictures.push_back(&picture);
    for (const std::string* picture : pictures) {
        if (const auto normal = Normal(file, Pointer(*picture), *picture))
            CheckMedia(file, Pointer(*picture), MediaKind::Picture, *normal);
    }
    for (const std::string& colour : layout.colors) {
        if (!ParseColour(colour))
            AddUnlessFaulty(file, Pointer(colour),
                            "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + colour + "\"");
    }
    // The drain's limit comes from the step, so it is tested only once the step is in range. A
    // fillDelta of 0.05 allows a decreaseSpeed from 0 up to, but not including, 0.5.
    const FreeplayProgressSettings& bar = layout.progress;
    if (!(bar.fillDelta > 0 && bar.fillDelta <= 1))
        AddUnlessFaulty(file, Pointer(bar.fillDelta), "expected a step above 0, at most 1");
    else if (!(bar.decreaseSpeed >= 0 && bar.decreaseSpeed < bar.fillDelta * 10))
        AddUnlessFaulty(file, Pointer(bar.decreaseSpeed),
                        "expected a drain from 0, below ten steps a second, or the bar can never fill");
    if (!(layout.acceptThreshold >= 0 && layout.acceptThreshold <= 1))
        AddUnlessFaulty(file, Pointer(layout.acceptThreshold), "expected a score from 0 to 1");
}

void ContentChecker::CheckGesturePatterns(const std::string& file, const GestureLayout& layout) {
    const std::string& pointer = Pointer(layout.patterns);
    if (layout.patterns.empty()) {
        AddUnlessFaulty(file, pointer, "expected the content path of the gesture patterns");
        return;
    }
    const auto normal = Normal(file, pointer, layout.patterns);
    std::string patternsFile;
    const auto text = normal ? Open(*normal, file, pointer, patternsFile) : std::nullopt;
    if (!text) return;
    engine::GesturePatterns patterns;
    ReadRecord(patternsFile, *text, patterns);
    for (const auto& problem : patterns.Problems())
        AddUnlessFaulty(patternsFile, problem.pointer, problem.message);
}

void ContentChecker::CheckVideoAreas(const std::string& file, const GestureLayout& layout) {
    // With an episode file at fault its areas are not all known: that problem is the one to mend first.
    const bool areasKnown = EpisodesReadWell();
    // Maps episode and area ids to the pointer of the first entry that named them.
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> listed;
    bool entriesRead = !IsFaulty(file, Pointer(layout.videoAreas));
    for (const GestureVideoArea& entry : layout.videoAreas) {
        // Asked before CheckVideoAreaIds can add problems at the same pointers, so that an id that
        // was read but is unknown does not stop the search for missing areas below.
        if (IsFaulty(file, Pointer(entry.episode)) || IsFaulty(file, Pointer(entry.area)))
            entriesRead = false;
        if (areasKnown) CheckVideoAreaIds(file, entry);
        const std::string& pointer = Pointer(entry);
        // emplace keeps the first entry: if three entries name episode 1 area 4, the second and
        // the third are both reported, each pointing back to the first.
        if (const auto [at, fresh] = listed.emplace(std::pair{entry.episode, entry.area}, pointer); !fresh)
            AddUnlessFaulty(file, pointer,
                            "gives episode " + std::to_string(entry.episode) + " area " +
                                std::to_string(entry.area) + " a second clip set (first at " + at->second +
                                ")");
        const std::string& dataPointer = Pointer(entry.videoAreaData);
        if (!entry.videoAreaData.IsSet())
            AddUnlessFaulty(file, dataPointer,
                            "expected the content path of a clip set, found an empty string");
        else if (const auto normal = Normal(file, dataPointer, entry.videoAreaData.Path()))
            CheckVideoAreaData(*normal, file, dataPointer);
    }
    // The split-video scene can play any area (the settings or --game-scene choose it).
    // Every area left without one is named, each as its own problem at the list.
    if (!areasKnown || !entriesRead || IsFaulty(file, Pointer(layout.videoAreas))) return;
    // With areas 1, 2 and 3 known for episode 1 and entries for 1 and 3, one problem is added, for
    // area 2. Add is used here because several missing areas may share the list's pointer.
    for (const auto& [episode, areas] : _areaIds) {
        for (std::int32_t area : areas) {
            if (listed.contains({episode, area})) continue;
            Add(file, Pointer(layout.videoAreas),
                "episode " + std::to_string(episode) + " area " + std::to_string(area) +
                    " has no clip set for the split-video scene");
        }
    }
}

// Call this only when the episodes were read well, or an id may be called unknown when its episode
// file merely failed to load. The area is looked up only in a known episode, so a wrong episode id
// gives one problem, not two.
void ContentChecker::CheckVideoAreaIds(const std::string& file, const GestureVideoArea& entry) {
    const auto episode = _areaIds.find(entry.episode);
    if (episode == _areaIds.end())
        AddUnlessFaulty(file, Pointer(entry.episode),
                        "no listed episode has the id " + std::to_string(entry.episode));
    else if (!episode->second.contains(entry.area))
        AddUnlessFaulty(
            file, Pointer(entry.area),
            "episode " + std::to_string(entry.episode) + " has no area " + std::to_string(entry.area));
}

void ContentChecker::CheckVideoAreaData(const std::string& path, const std::string& referrer,
                                        const std::string& referrerPointer) {
    std::string file;
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    VideoAreaData data;
    ReadRecord(file, *document, data);
    const PointerScope scope(*this, data);
    for (const std::string* clip : {&data.idle, &data.smile, &data.smileReverse, &data.laughter, &data.end})
        RequireVideo(file, Pointer(*clip), *clip, true);
}

void ContentChecker::CheckOtherSettings() {
    const std::filesystem::path folder = _contentDir / std::filesystem::path(SettingsFile).parent_path();
    std::error_code error;
    std::vector<std::string> files;
    // With the error argument, a folder that cannot be opened gives an empty loop, not an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") continue;
        // Rebuilt relative to the content folder, with forward slashes, so that it can be compared
        // with SettingsFile and that file left out.
        const std::string path =
            (std::filesystem::path(SettingsFile).parent_path() / entry.path().filename()).generic_string();
        if (path != SettingsFile) files.push_back(path);
    }
    // Directory order is unspecified; sorting makes the files be checked in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) CheckSettings(path);
}

}  // namespace game
