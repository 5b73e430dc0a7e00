/*
 * Checks the gameplay scene's layout record against itself and against what the episode checks
 * gathered. CheckGameplay reads the record and puts it in pointer scope, and the other checks then
 * test numbers, art, drag codes and music, turning each fault into a problem at the member's JSON
 * pointer. The music and drag code checks read _areaIds and _areaCodePoints, so the episodes must
 * have been walked first. Both stay silent unless the episodes read well, as a partial set would
 * blame good entries.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/Content/ContentChecker.h"
#include "game/Scenes/GameplayLayout.h"
#include "game/Scenes/LobbyLayout.h"

namespace game {

namespace {

// Both ends are included. NaN fails both comparisons, so it counts as out of range.
bool Within(float value, float low, float high) {
    return value >= low && value <= high;
}

}  // namespace

// The record is read before the scope is made, so the index covers the lists as they were filled,
// and the reader's problems already stand when AddUnlessFaulty looks for them. The layout must not
// change while the scope lives, and is declared first so that it outlives it.
void ContentChecker::CheckGameplay() {
    std::string file;
    const auto document = Open(std::string(GameplayLayout::File), "", "", file);
    if (!document) return;
    GameplayLayout layout;
    ReadRecord(file, *document, layout);
    const PointerScope scope(*this, layout);
    CheckGameplayTuning(file, layout);
    CheckGameplayArt(file, layout);
    CheckDragCodes(file, layout);
    CheckEpisodeMusic(file, layout.audioKeys);
}

void ContentChecker::CheckEpisodeMusic(const std::string& file, const std::vector<AudioKey>& audioKeys,
                                       bool optional) {
    // An empty optional list is accepted here, while a required one goes on and gets a problem for
    // each episode.
    if ((optional && audioKeys.empty()) || !EpisodesReadWell() || IsFaulty(file, Pointer(audioKeys))) return;
    // Each episode short of a track is its own problem, all at the list: one run names them all.
    for (const auto& [episode, areas] : _areaIds) {
        // Entries count from 1: with two tracks, episodes 1 and 2 pass and episode 3 is reported.
        // Id 0 needs the lower bound, since it would pass the size test.
        if (episode >= 1 && static_cast<std::size_t>(episode) <= audioKeys.size()) continue;
        // Plain Add is needed: AddUnlessFaulty would drop the second short episode, because the
        // first problem stands at the same pointer.
        Add(file, Pointer(audioKeys),
            "episode " + std::to_string(episode) + " has no music: entry " + std::to_string(episode) +
                " of the list is its track, and it has " + std::to_string(audioKeys.size()));
    }
}

void ContentChecker::CheckGameplayTuning(const std::string& file, const GameplayLayout& layout) {
    // Pass the record's own member, by reference: Pointer throws for a value that no record in
    // scope holds.
    const auto problem = [&](const auto& member, const std::string& message) {
        AddUnlessFaulty(file, Pointer(member), message);
    };
    const FreeplayProgressSettings& progress = layout.progress;
    // The ranges are written as a negated "inside" test so that NaN is reported too; "<= 0 || > 1"
    // would let it through.
    for (const float* step : {&progress.firstFill, &progress.fillDelta, &progress.fillDeltaByDrag})
        if (!(*step > 0 && *step <= 1)) problem(*step, "expected a step of the bar above 0, at most 1");
    if (!Within(progress.decreaseSpeed, 0, 10))
        problem(progress.decreaseSpeed, "expected a drain per second from 0 to 10");

    // The bar's lists hold the tap entry, then the drag entry.
    for (const std::vector<std::string>* list : {&layout.progressBars, &layout.colors, &layout.startText})
        if (list->size() < 2) problem(*list, "needs two entries: the tap game's first, then the drag game's");

    const GameplayFeedback& feedback = layout.feedback;
    if (!(feedback.particles >= 0 && feedback.particles <= 100))
        problem(feedback.particles, "expected a number of particles from 0 to 100");
    if (!(feedback.particleSize > 0 && feedback.particleSize <= 500))
        problem(feedback.particleSize, "expected a size above 0, at most 500 canvas units");
    if (!Within(feedback.hapticStrength, 0, 1))
        problem(feedback.hapticStrength, "expected a strength from 0 to 1");
    if (!(feedback.hapticSeconds > 0 && feedback.hapticSeconds <= 5))
        problem(feedback.hapticSeconds, "expected seconds above 0, at most 5");
}

void ContentChecker::CheckGameplayArt(const std::string& file, const GameplayLayout& layout) {
    const auto problem = [&](const auto& member, const std::string& message) {
        AddUnlessFaulty(file, Pointer(member), message);
    };
    // Pointers rather than copies, because the address in the record is what leads to the JSON
    // pointer.
    std::vector<const std::string*> colours{&layout.feedback.particleColor};
    for (const std::string& colour : layout.colors) colours.push_back(&colour);
    for (const std::string* colour : colours)
        if (!ParseColour(*colour))
            problem(*colour, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + *colour + "\"");

    std::vector<const std::string*> pictures{&layout.marker, &layout.dragHandle};
    for (const std::string& bar : layout.progressBars) pictures.push_back(&bar);
    // An empty particle sprite is skipped, whereas the other pictures go to the path check even
    // when empty.
    if (!layout.feedback.particleSprite.empty()) pictures.push_back(&layout.feedback.particleSprite);
    for (const GameplayTypeIcon& row : layout.contentTypeToIcons) pictures.push_back(&row.sprite);
    // Normal has already reported a path it rejects, so the media check runs only on a valid one.
    for (const std::string* picture : pictures)
        if (const auto normal = Normal(file, Pointer(*picture), *picture))
            CheckMedia(file, Pointer(*picture), MediaKind::Picture, *normal);

    std::set<CollectionItemType> types;
    for (const GameplayTypeIcon& row : layout.contentTypeToIcons) {
        const auto type = static_cast<std::int32_t>(row.type);
        // Only accepted types enter the set, so two rows of type 7 both get the unknown type
        // message, while types 1, 2, 1 fault the third row as a repeat.
        if (row.type != CollectionItemType::Photo && row.type != CollectionItemType::Video &&
            row.type != CollectionItemType::Tool)
            problem(row.type,
                    "expected an item type 1 (photo), 2 (video) or 3 (tool), found " + std::to_string(type));
        else if (!types.insert(row.type).second)
            problem(row.type,
                    "type " + std::to_string(type) + " has a row already; the popup uses the first");
        // The size is tested even when the row's type was rejected, so one run shows both faults.
        if (!(row.width > 0 && row.width <= 1000))
            problem(row.width, "expected a width above 0, at most 1000");
        if (!(row.height > 0 && row.height <= 1000))
            problem(row.height, "expected a height above 0, at most 1000");
    }
}

// A drag code that names no area point would leave that area a tap game without a word. The codes are
// only all known when the settings and every episode were read without a problem.
void ContentChecker::CheckDragCodes(const std::string& file, const GameplayLayout& layout) {
    // With no area points noted, every code would look wrong, so the check is left out.
    if (!EpisodesReadWell() || _areaCodePoints.empty()) return;
    // The pointer index holds records and their members, not the numbers of a list.
    const std::vector<std::int32_t>& codes = layout.dragAreas.Episodes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (_areaCodePoints.contains(codes[i])) continue;
        // The list's pointer plus the index names the entry, so the third code ends in "/2". A
        // wrong code that is repeated is reported at each of its places.
        AddUnlessFaulty(
            file, Pointer(codes) + "/" + std::to_string(i),
            "names no area point: a code is the episode, chapter and point ids written one after the "
            "other (e.g. 112), found " +
                std::to_string(codes[i]));
    }
}

}  // namespace game
