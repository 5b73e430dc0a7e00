/*
 * Holds the content check to its exact wording. Most tests take the sound ContentFixture, break
 * something in its JSON documents or media bytes, write it to a fresh temporary folder, run the
 * check there and compare the problems as lines of text. As the untouched fixture gives no
 * problem, what appears comes from the break alone, and an exact match also shows that one fault
 * sets off no others. Tests choose between decoding the media and only looking for them; the
 * start's check also takes a MediaStamps record, which carries what played from one run to the
 * next.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL_mixer.h>

#include "ContentFixture.h"
#include "engine/audio/AudioDevice.h"
#include "game/Content/ContentChecker.h"

namespace game {
namespace {

using content_test::ContentFixture;
using content_test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Ends in ": " so that a member's pointer can follow directly. The case of two points with one
// unlock id cuts those two characters off again to get the bare path.
const std::string Episode = "episodes/ep1/episode.json: ";
const std::string Int32 = "an integer, up to about 2.1 billion either side of 0";

// Comparing whole lines covers the file, the member and the message in one match, and a failed
// match prints text that can be read as it stands.
std::vector<std::string> Described(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const auto& problem : problems) lines.push_back(Describe(problem));
    return lines;
}

// Each call writes to a new folder that lasts until the return, so nothing left by one case can
// reach the next. A test that changes a file after Write, or checks one folder twice, has to make
// its own folder. Media are decoded unless the caller asks for Presence.
std::vector<std::string> Check(const ContentFixture& content,
                               ContentChecker::MediaCheck media = ContentChecker::MediaCheck::Playable) {
    TempFolder folder;
    content.Write(folder);
    return Described(CheckContent(folder.Path(), media));
}

// The baseline for the exact comparisons below: a problem in the untouched fixture would turn up
// in their results as well.
TEST(ContentCheckTest, TheFixtureIsSound) {
    EXPECT_THAT(Check(ContentFixture()), IsEmpty());
}

TEST(ContentCheckTest, EachFaultGivesExactlyItsProblem) {
    // The fault edits a fresh fixture in memory before it is written, and expected is the one
    // whole line that the check must then give.
    struct Case {
        const char* name;
        std::function<void(ContentFixture&)> fault;
        std::string expected;
    };
    // Pointers count entries from 0 while ids count from 1, so /episodeData/chapters/1 is chapter
    // 2. For a missing member, the pointer names the place where it would stand.
    const Case cases[] = {
        {"missing required member",
         [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][1].erase("girlAreaId"); },
         Episode + "/episodeData/chapters/0/points/1/girlAreaId: missing required member, expected " + Int32},
        {"missing member the record marks required",
         [](ContentFixture& c) {
             // operator[] of the map adds an empty document for a path it does not hold, so a path
             // written here has to match one of the fixture's exactly. The fixture's own accessors
             // use at(), which throws instead.
             c.files["settings/game-settings.json"]["gameSettings"]["mainSettings"].erase("lobbySceneName");
         },
         "settings/game-settings.json: /gameSettings/mainSettings/lobbySceneName: missing required member, "
         "expected a string"},
        {"wrong type", [](ContentFixture& c) { c.Episode()["chapters"][0]["id"] = "1"; },
         Episode + "/episodeData/chapters/0/id: expected " + Int32 + ", found the string \"1\""},
        {"wrong type of a whole list, no knock-on faults",
         [](ContentFixture& c) { c.Episode()["girlAreas"] = nlohmann::ordered_json::object(); },
         Episode + "/episodeData/girlAreas: expected an array, found an object"},
        {"unknown member",
         [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][0]["colour"] = "red"; },
         Episode + "/episodeData/chapters/0/points/0/colour: unknown member \"colour\""},
        {"misspelt member",
         [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][0]["collectionId"] = 11; },
         Episode +
             "/episodeData/chapters/0/points/0/collectionId: unknown member \"collectionId\" (did you mean "
             "\"collectionsId\"?)"},
        {"misspelt member, letter case aside",
         [](ContentFixture& c) { c.Episode()["girlAreas"][0]["ShowFace"] = true; },
         Episode +
             "/episodeData/girlAreas/0/ShowFace: unknown member \"ShowFace\" (did you mean \"showFace\"?)"},
        {"chapter id gap",
         [](ContentFixture& c) {
             // Moving both later chapters leaves the ids 1, 3, 4, still unique and rising, so the
             // gap is the only fault. Position 3 is off as well, with 4 in place of 3, but only
             // the first break in the run is expected.
             c.Episode()["chapters"][1]["id"] = 3;
             c.Episode()["chapters"][2]["id"] = 4;
         },
         Episode + "/episodeData/chapters/1/id: chapter ids must run 1..3 in order; found 3 at position 2"},
        {"unknown girlAreaId",
         [](ContentFixture& c) { c.Episode()["chapters"][1]["points"][0]["girlAreaId"] = 7; },
         Episode + "/episodeData/chapters/1/points/0/girlAreaId: girlAreaId must name a girlAreas entry (ids "
                   "1, 2); found 7"},
        {"unknown collectionsId",
         [](ContentFixture& c) { c.Episode()["chapters"][2]["points"][0]["collectionsId"] = -1; },
         Episode + "/episodeData/chapters/2/points/0/collectionsId: collectionsId must name a collections "
                   "entry (ids 11, 12, 21, 31); found -1"},
        {"duplicate point id", [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][1]["id"] = 1; },
         Episode + "/episodeData/chapters/0/points/1/id: point ids must be unique within the chapter; found "
                   "1 again (first at "
                   "/episodeData/chapters/0/points/0)"},
        {"two points with one unlock id",
         [](ContentFixture& c) {
             // Chapter 11's first point and chapter 1's point 11 both give 1111.
             auto& chapters = c.Episode()["chapters"];
             // Copies chapter 3 eight times, as chapters 4 to 11, so the ids still run in order
             // without a gap. The chapter with id 11 lands at index 10, the one that the expected
             // pointer names.
             for (int id = 4; id <= 11; ++id) {
                 // A copy, not a reference: the new id must not reach chapter 3, and push_back may
                 // move the array's elements.
                 nlohmann::ordered_json chapter = chapters[2];
                 chapter["id"] = id;
                 chapters.push_back(chapter);
             }
             // Chapter 1's point 11 is written 1, 1, 11 and chapter 11's point 1 is written 1, 11,
             // 1; both read 1111. The chapter's other point keeps its id 2, so no id repeats
             // within the chapter, and the problem falls on the point reached later.
             chapters[0]["points"][0]["id"] = 11;
         },
         Episode +
             "/episodeData/chapters/10/points/0/id: episode 1, chapter 11, point 1 has the unlock id 1111 "
             "of the point at " +
             Episode.substr(0, Episode.size() - 2) +
             " /episodeData/chapters/0/points/0: the gallery and the game's saved last win could not tell "
             "them "
             "apart (keep chapter and point ids to one digit)"},
        {"point off the screen",
         [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][0]["screenPos"]["x"] = -0.1; },
         Episode + "/episodeData/chapters/0/points/0/screenPos: x and y are fractions of the chapter screen, "
                   "each from 0 to 1 ((0.5, 0.5) is its centre); found (-0.1, 0.36)"},
        {"point in canvas units",
         [](ContentFixture& c) {
             // Both numbers fit the 1080 x 1920 canvas, so the message offers them as fractions:
             // 300 / 1080 = 0.2778 and 700 / 1920 = 0.3646. The next case has y at 2000, beyond
             // 1920, and so gets no such offer. The nested braces build a JSON object, because
             // each inner pair starts with a string.
             c.Episode()["chapters"][0]["points"][0]["screenPos"] = {{"x", 300}, {"y", 700}};
         },
         Episode + "/episodeData/chapters/0/points/0/screenPos: x and y are fractions of the chapter screen, "
                   "each from 0 to 1 ((0.5, 0.5) is its centre); found (300, 700); if that is a place on the "
                   "1080 x 1920 canvas, write (0.2778, 0.3646)"},
        {"point below the canvas",
         [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][0]["screenPos"]["y"] = 2000; },
         Episode + "/episodeData/chapters/0/points/0/screenPos: x and y are fractions of the chapter screen, "
                   "each from 0 to 1 ((0.5, 0.5) is its centre); found (0.28, 2000)"},
        {"reward item of no kind",
         [](ContentFixture& c) { c.Episode()["collections"][1]["items"][1]["itemType"] = 0; },
         Episode + "/episodeData/collections/1/items/1/itemType: itemType must be 1 (Photo), 2 (Video) or 3 "
                   "(Tool); found 0"},
        {"episode id not from 1", [](ContentFixture& c) { c.Episode()["id"] = 2; },
         Episode + "/episodeData/id: episode ids must run 1..1, one per listed episode; found 2"},
        {"duplicate episode id",
         [](ContentFixture& c) {
             // The copy brings along the id 1 and all the points of the first episode. The
             // repeated id alone is reported, in the file listed later; the points, which match
             // one for one, must add no lines about shared unlock ids.
             c.files["episodes/ep1/again.json"] = c.files["episodes/ep1/episode.json"];
             c.files["episodes/episodes.json"]["episodeAssets"].push_back("episodes/ep1/again.json");
         },
         "episodes/ep1/again.json: /episodeData/id: episode ids must be unique; found 1 again (first in "
         "episodes/ep1/episode.json)"},
        {"episode file listed twice",
         [](ContentFixture& c) {
             // The same file spelt with a doubled slash and a "." step. The entries have to be
             // compared after the path is tidied, and the message shows the tidy form, not the one
             // written here.
             c.files["episodes/episodes.json"]["episodeAssets"].push_back("episodes//ep1/./episode.json");
         },
         "episodes/episodes.json: /episodeAssets/1: lists 'episodes/ep1/episode.json' again (first at "
         "/episodeAssets/0); each entry "
         "needs its own episode file"},
        {"missing episode file",
         [](ContentFixture& c) {
             // This was the only episode listed. The gallery list and the clip sets still refer to
             // episode 1, yet only the missing file may be reported: rules that need the episodes
             // must not add faults when one could not be read.
             c.files["episodes/episodes.json"]["episodeAssets"][0] = "episodes/ep9/episode.json";
         },
         "episodes/episodes.json: /episodeAssets/0: file not found: episodes/ep9/episode.json"},
        {"face shown without face clips", [](ContentFixture& c) { c.Episode().erase("faceVideos"); },
         Episode +
             "/episodeData/faceVideos: areas with showFace need the episode's face clips, and none are named "
             "(/episodeData/girlAreas/1 has showFace)"},
        {"missing area picture", [](ContentFixture& c) { c.media.erase("pictures/ep1/area-2.png"); },
         Episode + "/episodeData/girlAreas/1/icon: picture not found: pictures/ep1/area-2.png"},
        {"first scene not in the build",
         [](ContentFixture& c) {
             c.files["settings/game-settings.json"]["gameSettings"]["mainSettings"]["firstSceneName"] =
                 "Intro";
         },
         "settings/game-settings.json: /gameSettings/mainSettings/firstSceneName: no scene is named 'Intro'; "
         "the "
         "scenes are 'Initial', 'Lobby', 'Gameplay Tap', 'Gameplay Gesture' or 'Gameplay Gesture "
         "SplitVideo'"},
        {"misspelt game scene",
         [](ContentFixture& c) {
             // Close to a real name, but still no scene, so the message lists all five scenes. The
             // gameplay rule tried in the next case must not add a second line.
             c.files["settings/game-settings.json"]["gameSettings"]["mainSettings"]["gameSceneName"] =
                 "Gameplay Gestures";
         },
         "settings/game-settings.json: /gameSettings/mainSettings/gameSceneName: no scene is named 'Gameplay "
         "Gestures'; the scenes are 'Initial', 'Lobby', 'Gameplay Tap', 'Gameplay Gesture' or 'Gameplay "
         "Gesture "
         "SplitVideo'"},
        {"game scene that is no gameplay scene",
         [](ContentFixture& c) {
             // 'Lobby' is a real scene, so it passes the test that stopped 'Gameplay Gestures' and
             // is refused for its kind. The message therefore lists the three gameplay scenes
             // rather than all five. The lobby member is treated alike in the next case, where
             // 'Initial' exists but is not the lobby.
             c.files["settings/game-settings.json"]["gameSettings"]["mainSettings"]["gameSceneName"] =
                 "Lobby";
         },
         "settings/game-settings.json: /gameSettings/mainSettings/gameSceneName: must name a gameplay scene "
         "('Gameplay Tap', 'Gameplay Gesture' or 'Gameplay Gesture SplitVideo'); found 'Lobby'"},
        {"lobby scene that is no lobby",
         [](ContentFixture& c) {
             c.files["settings/game-settings.json"]["gameSettings"]["mainSettings"]["lobbySceneName"] =
                 "Initial";
         },
         "settings/game-settings.json: /gameSettings/mainSettings/lobbySceneName: must name the lobby scene "
         "'Lobby'; found 'Initial'"},
        {"missing gallery video",
         [](ContentFixture& c) { c.media.erase("StreamingAssets/ep1/gallery-1.mp4"); },
         Episode +
             "/episodeData/collections/1/items/0/path: video not found: StreamingAssets/ep1/gallery-1.mp4"},
        {"missing gallery photo", [](ContentFixture& c) { c.media.erase("pictures/ep1/photo-1-full.png"); },
         Episode +
             "/episodeData/collections/1/items/1/path: picture not found: pictures/ep1/photo-1-full.png"},
        {"gallery photo named as a video",
         [](ContentFixture& c) { c.Episode()["collections"][1]["items"][1]["path"] = "ep1/gallery-1.mp4"; },
         Episode + "/episodeData/collections/1/items/1/path: picture not found: ep1/gallery-1.mp4"},
        {"gallery path leaving the folder",
         [](ContentFixture& c) { c.Episode()["collections"][1]["items"][0]["path"] = "/gallery.mp4"; },
         Episode +
             "/episodeData/collections/1/items/0/path: invalid path '/gallery.mp4': a content path must "
             "be relative to the content folder"},
        {"missing reward picture", [](ContentFixture& c) { c.media.erase("pictures/ep1/video-1.png"); },
         Episode + "/episodeData/collections/1/items/0/icon: picture not found: pictures/ep1/video-1.png"},
        {"missing video", [](ContentFixture& c) { c.media.erase("StreamingAssets/ep1/chapter-2.mp4"); },
         Episode +
             "/episodeData/chapters/1/backVideoPath: video not found: StreamingAssets/ep1/chapter-2.mp4"},
        {"missing face clip", [](ContentFixture& c) { c.media.erase("StreamingAssets/ep1/face-hard.mp4"); },
         "episodes/ep1/face.json: /pathHardSmile: video not found: StreamingAssets/ep1/face-hard.mp4"},
        {"video path leaving the folder",
         [](ContentFixture& c) { c.Episode()["girlAreas"][0]["pathFinalVideo"] = "../final.mp4"; },
         Episode + "/episodeData/girlAreas/0/pathFinalVideo: invalid path '../final.mp4': a content path "
                   "must stay inside the content folder"},
        {"unknown AudioKey", [](ContentFixture& c) { c.Sounds()[2]["key"] = "ButtonKlick"; },
         "audio/sounds.json: /sounds/2/key: expected an AudioKey name (Default, BackMusic, ButtonClick, "
         "CloseWindow, Episode1, "
         "Episode1Gameplay, Episode2, Episode2Gameplay, Episode3, Episode3Gameplay, Episode4, "
         "Episode4Gameplay, Tap, Popup, Win), found the string "
         "\"ButtonKlick\""},
        {"key without a row", [](ContentFixture& c) { c.Sounds().erase(3); },
         "audio/sounds.json: /sounds: no row for CloseWindow; that key plays nothing"},
        {"second row for a key",
         [](ContentFixture& c) {
             // The fixture has one row for each of the 15 keys, at indices 0 to 14, so the added
             // row is /sounds/15. Its clip has to be one that the fixture holds, or a missing clip
             // would be reported too.
             c.Sounds().push_back({{"key", "BackMusic"}, {"clip", "audio/music/e1.ogg"}});
         },
         "audio/sounds.json: /sounds/15/key: a second row for BackMusic is never played (first at "
         "/sounds/1)"},
        {"episode without chapters",
         [](ContentFixture& c) { c.Episode()["chapters"] = nlohmann::ordered_json::array(); },
         Episode + "/episodeData/chapters: an episode needs at least one chapter"},
        {"chapter without points",
         [](ContentFixture& c) { c.Episode()["chapters"][1]["points"] = nlohmann::ordered_json::array(); },
         Episode + "/episodeData/chapters/1/points: a chapter needs at least one point"},
        {"empty sound clip", [](ContentFixture& c) { c.Sounds()[3]["clip"] = ""; },
         "audio/sounds.json: /sounds/3/clip: expected the content path of a sound clip, found an empty "
         "string"},
        {"missing sound clip", [](ContentFixture& c) { c.media.erase("audio/sfx/close-window.ogg"); },
         "audio/sounds.json: /sounds/3/clip: sound clip not found: audio/sfx/close-window.ogg"},
        {"mixer parameters the sound table refuses",
         [](ContentFixture& c) { c.files["audio/sounds.json"]["musicVolumeKey"] = "MasterVolume"; },
         "audio/sounds.json: Sound table 'audio/sounds.json': /musicVolumeKey: names the same parameter as "
         "masterVolumeKey "
         "('MasterVolume')"},
        {"card picture fit of no kind",
         [](ContentFixture& c) { c.files["lobby/lobby.json"]["card"]["pictureFit"] = "fill"; },
         "lobby/lobby.json: /card/pictureFit: expected \"cover\", \"contain\" or \"stretch\", found the "
         "string "
         "\"fill\""},
        {"empty carousel",
         [](ContentFixture& c) { c.files["lobby/lobby.json"]["items"] = nlohmann::ordered_json::array(); },
         "lobby/lobby.json: /items: the carousel needs at least one item"},
        {"missing preview video",
         [](ContentFixture& c) { c.files["lobby/lobby.json"]["items"][0]["VideoPath"] = "ep1/none.mp4"; },
         "lobby/lobby.json: /items/0/VideoPath: video not found: StreamingAssets/ep1/none.mp4"},
        {"missing strip picture",
         [](ContentFixture& c) {
             c.files["lobby/lobby.json"]["strip"]["markedIcon"] = "pictures/ui/none.png";
         },
         "lobby/lobby.json: /strip/markedIcon: picture not found: pictures/ui/none.png"},
        {"card colour that is no colour",
         [](ContentFixture& c) { c.files["lobby/lobby.json"]["card"]["lockedNameColor"] = "#GG0000"; },
         "lobby/lobby.json: /card/lockedNameColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found "
         "\"#GG0000\""},
        {"missing swipe sound",
         [](ContentFixture& c) { c.files["lobby/lobby.json"]["swipeSound"] = "audio/sfx/none.ogg"; },
         "lobby/lobby.json: /swipeSound: sound clip not found: audio/sfx/none.ogg"},
        {"drag code that names no point",
         [](ContentFixture& c) {
             // 112 is episode 1, chapter 1, point 2, which the fixture has. 119 would be point 9
             // of that chapter, which has only two, so just the entry at index 1 is named.
             c.files["gameplay/tap.json"]["DragSOEpisodes"]["Episodes"] = {112, 119};
         },
         "gameplay/tap.json: /DragSOEpisodes/Episodes/1: names no area point: a code is the episode, chapter "
         "and point ids written one after the other (e.g. 112), found 119"},
        {"one bar picture for two games",
         [](ContentFixture& c) { c.files["gameplay/tap.json"]["progressBars"] = {"pictures/ui/panel.png"}; },
         "gameplay/tap.json: /progressBars: needs two entries: the tap game's first, then the drag game's"},
        {"bar colour that is no colour",
         [](ContentFixture& c) { c.files["gameplay/tap.json"]["colors"][1] = "blue"; },
         "gameplay/tap.json: /colors/1: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"blue\""},
        {"missing marker picture",
         [](ContentFixture& c) { c.files["gameplay/tap.json"]["marker"] = "pictures/ui/none.png"; },
         "gameplay/tap.json: /marker: picture not found: pictures/ui/none.png"},
        {"a tap that fills nothing",
         [](ContentFixture& c) { c.files["gameplay/tap.json"]["FreeplayProgressSettings"]["fillDelta"] = 0; },
         "gameplay/tap.json: /FreeplayProgressSettings/fillDelta: expected a step of the bar above 0, at "
         "most 1"},
        {"two rows for one type",
         [](ContentFixture& c) { c.files["gameplay/tap.json"]["contentTypeToIcons"][1]["type"] = 1; },
         "gameplay/tap.json: /contentTypeToIcons/1/type: type 1 has a row already; the popup uses the first"},
        {"a row of no type",
         [](ContentFixture& c) { c.files["gameplay/tap.json"]["contentTypeToIcons"][0]["type"] = 0; },
         "gameplay/tap.json: /contentTypeToIcons/0/type: expected an item type 1 (photo), 2 (video) or 3 "
         "(tool), found 0"},
    };
    // A fresh fixture for every case keeps the faults apart. EXPECT rather than ASSERT lets the
    // later cases run after one has failed, and the case's name tells which one it was.
    for (const Case& c : cases) {
        ContentFixture content;
        c.fault(content);
        EXPECT_THAT(Check(content), ElementsAre(c.expected)) << c.name;
    }
}

// An episode added without its gameplay music would play the chapter's music on in its areas.
TEST(ContentCheck, TheGameplayMusicListsNameATrackForEveryEpisode) {
    // The lists work by position: entry n is the track of episode n. The second episode is a copy
    // of the first with its id changed to 2, as the same id twice would be a fault of its own. The
    // lobby's list gets both tracks, while the two gameplay lists keep one each and so fall short
    // by one.
    ContentFixture content;
    content.files["episodes/ep2/episode.json"] = content.files["episodes/ep1/episode.json"];
    content.files["episodes/ep2/episode.json"]["episodeData"]["id"] = 2;
    content.files["episodes/episodes.json"]["episodeAssets"].push_back("episodes/ep2/episode.json");
    content.files["lobby/lobby.json"]["audioKeys"] = {"Episode1", "Episode2"};
    content.files["gameplay/tap.json"]["audioKeys"] = {"Episode1Gameplay"};
    content.Gestures()["audioKeys"] = {"Episode1Gameplay"};
    const std::string missing =
        "/audioKeys: episode 2 has no music: entry 2 of the list is its track, and it has 1";
    // Contains, not an exact list: this second episode has no clip sets for its areas, for one, so
    // other problems are expected beside the two looked for here.
    const std::vector<std::string> problems = Check(content);
    EXPECT_THAT(problems, Contains("gameplay/tap.json: " + missing));
    EXPECT_THAT(problems, Contains("gameplay/gesture.json: " + missing));

    // The two lists are put right in different ways: the tap game's gets its second track, the
    // gesture scenes' is emptied. An empty list passes here, unlike the chapter music in
    // lobby/lobby.json, where it gives a problem for each episode.
    content.files["gameplay/tap.json"]["audioKeys"].push_back("Episode2Gameplay");
    content.Gestures()["audioKeys"] = nlohmann::ordered_json::array();  // none: the chapter's music plays on
    // The other gaps of the second episode are still reported, so the loop rules out only the
    // lines about music.
    for (const std::string& problem : Check(content)) EXPECT_THAT(problem, Not(HasSubstr("has no music")));
}

// What a second episode's author may leave out: each gap the game would play through in silence or
// on a black screen is named, and every one of them in the same run.
TEST(ContentCheck, ASecondEpisodeLeftHalfWiredIsNamedInFull) {
    struct Case {
        const char* name;
        std::function<void(ContentFixture&)> fault;
        std::vector<std::string> expected;
    };
    // These faults run on the complete two-episode content built in the loop below, so their
    // indices count the second episode's entries as well.
    const std::vector<Case> cases = {
        {"an open card for an episode nobody lists",
         [](ContentFixture& c) {
             // Replaces the second card with an object that has just an episode id. Episode 3 is
             // in no list, and the episodes 1 and 2 given in the message are those that were read.
             c.files["lobby/lobby.json"]["items"][1] = {{"EpisodeId", 3}};
         },
         {"lobby/lobby.json: /items/1/EpisodeId: the card opens episode 3, which no listed episode is (the "
          "episodes are 1, 2); Play would show an empty chapter"}},
        {"chapter music for the first episode only",
         [](ContentFixture& c) { c.files["lobby/lobby.json"]["audioKeys"] = {"Episode1"}; },
         {"lobby/lobby.json: /audioKeys: episode 2 has no music: entry 2 of the list is its track, and it "
          "has 1"}},
        {"no chapter music at all",
         [](ContentFixture& c) {
             // An empty list falls short for both episodes, so two lines are expected, one for
             // each entry that is missing, and not one line for the list.
             c.files["lobby/lobby.json"]["audioKeys"] = nlohmann::ordered_json::array();
         },
         {"lobby/lobby.json: /audioKeys: episode 1 has no music: entry 1 of the list is its track, and it "
          "has 0",
          "lobby/lobby.json: /audioKeys: episode 2 has no music: entry 2 of the list is its track, and it "
          "has 0"}},
        {"no clip set for any of its areas",
         [](ContentFixture& c) {
             // Entries 0 and 1 are the first episode's areas, and the loop below appends the
             // second episode's as 2 and 3. Cutting from index 2 therefore removes just the second
             // episode's sets, and each of its areas has to be named.
             auto& areas = c.Gestures()["videoAreas"];
             areas.erase(areas.begin() + 2, areas.end());
         },
         {"gameplay/gesture.json: /videoAreas: episode 2 area 1 has no clip set for the split-video scene",
          "gameplay/gesture.json: /videoAreas: episode 2 area 2 has no clip set for the split-video scene"}},
    };
    for (const Case& c : cases) {
        ContentFixture content;
        content.files["episodes/ep2/episode.json"] = content.files["episodes/ep1/episode.json"];
        content.files["episodes/ep2/episode.json"]["episodeData"]["id"] = 2;
        content.files["episodes/episodes.json"]["episodeAssets"].push_back("episodes/ep2/episode.json");
        // Its gallery has only open items, so no unlock id needs renumbering.
        nlohmann::ordered_json gallery = content.files["episodes/ep1/gallery.json"];
        // Goes through pointers so that the lists inside gallery are changed. An initializer list
        // of the JSON values themselves would hold copies, and the new ids would be lost.
        for (auto* list : {&gallery["Images"], &gallery["Videos"]})
            for (auto& item : *list) item["ID"] = 0;
        gallery["startVideo"]["ID"] = 0;
        gallery["episodeVideo"]["ID"] = 0;
        // The gallery gets a file of its own, since the ids set to 0 must not touch episode 1's.
        // Being appended to allEpisodes as the second entry is what makes it the gallery of
        // episode 2.
        content.files["episodes/ep2/gallery.json"] = gallery;
        content.files["lobby/collection.json"]["allEpisodes"].push_back("episodes/ep2/gallery.json");
        content.files["lobby/lobby.json"]["items"][1] = {{"EpisodeId", 2}};
        content.files["lobby/lobby.json"]["audioKeys"] = {"Episode1", "Episode2"};
        for (int area = 1; area <= 2; ++area) {
            // A copy, so that the first episode's entry keeps its number and push_back cannot move
            // the value while it is in use. The copy still names the same clip set file as episode
            // 1, which the check accepts.
            nlohmann::ordered_json entry = content.Gestures()["videoAreas"][area - 1];
            entry["episode"] = 2;
            content.Gestures()["videoAreas"].push_back(entry);
        }
        // Proves the enlarged content sound before the fault goes in; otherwise a slip in the
        // set-up above would look like a failure of the case. Presence is enough, as no case here
        // concerns whether media play, and it saves decoding them twice for each case.
        ASSERT_THAT(Check(content, ContentChecker::MediaCheck::Presence), IsEmpty())
            << "the sound two-episode content";
        c.fault(content);
        EXPECT_THAT(Check(content, ContentChecker::MediaCheck::Presence),
                    testing::ElementsAreArray(c.expected))
            << c.name;
    }
}

TEST(ContentCheck, NamesTheFileAndMemberOfEachGestureSceneFault) {
    const std::string Gestures = "gameplay/gesture.json: ";
    struct Case {
        const char* name;
        std::function<void(ContentFixture&)> fault;
        std::string expected;
    };
    // The clip sets must match the episode's areas one to one, and the first three cases break
    // that in each way: an area without a set, a set without an area, and two sets for one area.
    // Problems inside a clip set are reported under that set's own file, not under
    // gameplay/gesture.json.
    const std::vector<Case> cases = {
        {"an area without a clip set", [](ContentFixture& c) { c.Gestures()["videoAreas"].erase(1); },
         Gestures + "/videoAreas: episode 1 area 2 has no clip set for the split-video scene"},
        {"a clip set for an unknown area",
         [](ContentFixture& c) {
             // The new entry copies area 2's set and is then turned into area 3. The first two
             // entries still cover both areas, so the extra one is the sole fault.
             c.Gestures()["videoAreas"].push_back(c.Gestures()["videoAreas"][1]);
             c.Gestures()["videoAreas"][2]["area"] = 3;
         },
         Gestures + "/videoAreas/2/area: episode 1 has no area 3"},
        {"two clip sets for one area",
         [](ContentFixture& c) { c.Gestures()["videoAreas"].push_back(c.Gestures()["videoAreas"][0]); },
         Gestures + "/videoAreas/2: gives episode 1 area 1 a second clip set (first at /videoAreas/0)"},
        {"a missing clip set file",
         [](ContentFixture& c) { c.Gestures()["videoAreas"][0]["videoAreaData"] = "episodes/ep1/none.json"; },
         Gestures + "/videoAreas/0/videoAreaData: file not found: episodes/ep1/none.json"},
        {"a missing layer",
         [](ContentFixture& c) { c.media.erase("StreamingAssets/ep1/split-2-smile-reverse.mp4"); },
         "episodes/ep1/video-areas/area-2.json: /smileReverse: video not found: "
         "StreamingAssets/ep1/split-2-smile-reverse.mp4"},
        {"a clip set without its end",
         [](ContentFixture& c) { c.files["episodes/ep1/video-areas/area-1.json"].erase("end"); },
         "episodes/ep1/video-areas/area-1.json: /end: missing required member, expected a string"},
        {"a threshold beyond 1", [](ContentFixture& c) { c.Gestures()["acceptThreshold"] = 1.5; },
         Gestures + "/acceptThreshold: expected a score from 0 to 1"},
        {"a bar that drains faster than it fills",
         [](ContentFixture& c) { c.Gestures()["FreeplayProgressSettings"]["decreaseSpeed"] = 3; },
         Gestures + "/FreeplayProgressSettings/decreaseSpeed: expected a drain from 0, below ten steps a "
                    "second, or the bar can never fill"},
        {"one start text", [](ContentFixture& c) { c.Gestures()["startText"].erase(1); },
         Gestures + "/startText: needs two entries (every area's look, then the drag look)"},
        {"a pattern without samples",
         [](ContentFixture& c) {
             c.files["gestures/patterns.json"]["patterns"][0]["samples"] = nlohmann::ordered_json::array();
         },
         "gestures/patterns.json: /patterns/0/samples: a pattern needs at least one sample"},
        {"a settings file naming no gameplay scene",
         [](ContentFixture& c) {
             // The copy starts out sound, so the scene name changed in the next statement is its
             // only fault. The main settings file stays as it was, which shows that a second
             // settings file is checked in its own right.
             c.files["settings/game-settings-gesture.json"] = c.files["settings/game-settings.json"];
             c.files["settings/game-settings-gesture.json"]["gameSettings"]["mainSettings"]["gameSceneName"] =
                 "Lobby";
         },
         "settings/game-settings-gesture.json: /gameSettings/mainSettings/gameSceneName: must name a "
         "gameplay "
         "scene ('Gameplay Tap', 'Gameplay Gesture' or 'Gameplay Gesture SplitVideo'); found 'Lobby'"},
    };
    for (const Case& c : cases) {
        ContentFixture content;
        c.fault(content);
        EXPECT_THAT(Check(content), ElementsAre(c.expected)) << c.name;
    }
}

TEST(ContentCheck, NamesTheFileAndMemberOfEachGalleryFault) {
    const std::string Gallery = "episodes/ep1/gallery.json";
    // The return type has to be written out: a lambda that deduces its type from this expression
    // would return a copy, and the cases would edit that instead of the fixture. The cases hold
    // this lambda by reference, so it must outlive the loop that runs them.
    auto gallery = [](ContentFixture& c) -> nlohmann::ordered_json& {
        return c.files["episodes/ep1/gallery.json"];
    };
    struct Case {
        const char* name;
        std::function<void(ContentFixture&)> fault;
        std::string expected;
    };
    // The id 141 in one of these cases reads as episode 1, chapter 4, area 1, and the fixture ends
    // at chapter 3, so nothing could unlock that video. Faults in the list are reported under
    // lobby/collection.json, and faults inside a gallery under the gallery's own file.
    const std::vector<Case> cases = {
        {"empty gallery list",
         [](ContentFixture& c) {
             c.files["lobby/collection.json"]["allEpisodes"] = nlohmann::ordered_json::array();
         },
         "lobby/collection.json: /allEpisodes: the list needs one gallery per episode, from episode 1"},
        {"a gallery for an episode nobody lists",
         [](ContentFixture& c) {
             // The place in the list decides whose gallery it is: entry 1 belongs to episode 2,
             // even though the file named is episode 1's. The file itself is sound, so only the
             // surplus entry is reported.
             c.files["lobby/collection.json"]["allEpisodes"].push_back("episodes/ep1/gallery.json");
         },
         "lobby/collection.json: /allEpisodes/1: entry 1 is the gallery of episode 2, and no listed episode "
         "has "
         "that id"},
        {"missing gallery file", [](ContentFixture& c) { c.files.erase("episodes/ep1/gallery.json"); },
         "lobby/collection.json: /allEpisodes/0: file not found: episodes/ep1/gallery.json"},
        {"missing thumbnail",
         [&](ContentFixture& c) { gallery(c)["Images"][1]["PreviewImage"] = "pictures/ep1/none.png"; },
         Gallery + ": /Images/1/PreviewImage: picture not found: pictures/ep1/none.png"},
        {"missing episode video",
         [&](ContentFixture& c) { gallery(c)["episodeVideo"]["Path"] = "ep1/none.mp4"; },
         Gallery + ": /episodeVideo/Path: video not found: StreamingAssets/ep1/none.mp4"},
        {"id of no area", [&](ContentFixture& c) { gallery(c)["Videos"][0]["ID"] = 141; },
         Gallery +
             ": /Videos/0/ID: ID 141 unlocks with no area of episode 1: expected 0, the episode, chapter "
             "and area ids written one after another, or 199"},
        {"photo without a size", [&](ContentFixture& c) { gallery(c)["Images"][0]["Size"]["width"] = 0; },
         Gallery + ": /Images/0/Size/width: expected a size above 0 UI units"},
        {"more stars than a rating has",
         [&](ContentFixture& c) { gallery(c)["Sensetivites"][0]["Value"] = 6; },
         Gallery + ": /Sensetivites/0/Value: expected 0 to 5 stars, found 6"},
        {"start video missing", [&](ContentFixture& c) { gallery(c).erase("startVideo"); },
         Gallery + ": /startVideo: missing required member, expected an object"},
    };
    for (const Case& c : cases) {
        ContentFixture content;
        c.fault(content);
        EXPECT_THAT(Check(content), ElementsAre(c.expected)) << c.name;
    }
}

TEST(ContentCheck, NamesTheMemberOfEachGesturePatternFault) {
    const std::string Gestures = "gestures/patterns.json: ";
    // Returns a reference, as the gallery helper above does, so that the cases change the
    // fixture's own list of patterns.
    auto patterns = [](ContentFixture& c) -> nlohmann::ordered_json& {
        return c.files["gestures/patterns.json"]["patterns"];
    };
    struct Case {
        const char* name;
        std::function<void(ContentFixture&)> fault;
        // The lines in the order in which the check gives them. One that ends in "*" fixes only
        // the start of the problem.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no pattern file",
         [](ContentFixture& c) { c.files.erase("gestures/patterns.json"); },
         {"gestures/patterns.json: file not found in *"}},
        {"no patterns",
         [&](ContentFixture& c) { patterns(c) = nlohmann::ordered_json::array(); },
         {Gestures + "/patterns: the file needs at least one pattern"}},
        {"missing id, once",
         [&](ContentFixture& c) { patterns(c)[1].erase("id"); },
         {Gestures + "/patterns/1/id: missing required member, expected a string"}},
        {"repeated id",
         [&](ContentFixture& c) { patterns(c)[1]["id"] = "v"; },
         {Gestures + "/patterns/1/id: the id \"v\" is already the id of pattern 0"}},
        {"no samples",
         [&](ContentFixture& c) { patterns(c)[0]["samples"] = nlohmann::ordered_json::array(); },
         {Gestures + "/patterns/0/samples: a pattern needs at least one sample"}},
        {"empty stroke, bad point",
         [&](ContentFixture& c) {
             // The empty stroke becomes stroke 1 of pattern 0's sample 1, and the three-number
             // point is point 1 of pattern 1's first stroke. The bad point is expected first
             // although pattern 1 comes later in the file: a value of the wrong type is reported
             // ahead of the rule that a stroke needs points.
             patterns(c)[0]["samples"][1].push_back(nlohmann::ordered_json::array());
             patterns(c)[1]["samples"][0][0][1] = {1, 2, 3};
         },
         {Gestures +
              "/patterns/1/samples/0/0/1: expected a point [x, y] of two finite numbers, found an array",
          Gestures + "/patterns/0/samples/1/1: a stroke needs at least one point"}},
        {"unknown member",
         [&](ContentFixture& c) { patterns(c)[0]["name"] = "vee"; },
         {Gestures + "/patterns/0/name: unknown member \"name\""}},
    };
    for (const Case& c : cases) {
        ContentFixture content;
        c.fault(content);
        const auto problems = Check(content, ContentChecker::MediaCheck::Presence);
        // Has to be an ASSERT, because the loop below uses one index for both lists. With a
        // different count it ends the whole test, later cases included, and prints the problems
        // that were found.
        ASSERT_EQ(problems.size(), c.expected.size()) << c.name << ": " << testing::PrintToString(problems);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            const std::string& expected = c.expected[i];
            // The line for a missing file ends with the path of the temporary folder, which Check
            // makes and does not give back. Dropping the star leaves a start that ends in "in ",
            // and whatever follows it is accepted.
            if (expected.ends_with("*")) {
                EXPECT_THAT(problems[i], StartsWith(expected.substr(0, expected.size() - 1))) << c.name;
            } else {
                EXPECT_EQ(problems[i], expected) << c.name;
            }
        }
    }
}

// The first bytes of `bytes` up to the end of `marker`'s occurrence number `count`.
std::string Before(const std::string& bytes, const std::string& marker, int count) {
    // The cut falls just before the first byte of the marker, so the marker itself is left out and
    // callers add it back if they need it. With "abXcdX", "X" and 2, the finds are at 2 and 5 and
    // the result is "abXcd". A count of 0 gives an empty string.
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // Each later search starts one byte past the previous find; starting at the find itself
        // would return the same occurrence again.
        at = bytes.find(marker, i == 0 ? 0 : at + 1);
        // Without this, substr would take npos as "to the end" and return the whole file, so a
        // test would run on intact media. In a further round, npos + 1 would wrap to 0 and the
        // search would start over.
        if (at == std::string::npos) throw std::runtime_error("marker '" + marker + "' not found");
    }
    return bytes.substr(0, at);
}

// Media that cannot be played, each named with its reason by the full check; the start's quick
// check only finds empty files.
TEST(ContentCheckTest, MediaThatCannotBePlayedIsNamedWithItsReason) {
    const content_test::MediaSamples& samples = content_test::MediaSamples::Get();
    const std::string chapterVideo = "StreamingAssets/ep1/chapter-2.mp4";
    const std::string galleryVideo = "StreamingAssets/ep1/gallery-1.mp4";
    const std::string icon = "pictures/ep1/area-2.png";
    const std::string sound = "audio/sfx/close-window.ogg";
    const std::string videoAt = Episode + "/episodeData/chapters/1/backVideoPath: video cannot be played: ";
    const std::string galleryAt =
        Episode + "/episodeData/collections/1/items/0/path: video cannot be played: ";
    const std::string iconAt = Episode + "/episodeData/girlAreas/1/icon: picture cannot be loaded: ";
    const std::string soundAt = "audio/sounds.json: /sounds/3/clip: sound clip cannot be played: ";
    // A WAV header announcing no samples.
    const std::string emptyWav(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0data\0\0\0\0", 44);
    struct Case {
        std::string path;
        std::string bytes;
        std::string expected;  // the whole problem, or its start when the library words the reason
        bool exact;
    };
    // The cases go from files that cannot be opened at all to files that open but have nothing to
    // play. The sample video has its header first, so cutting before "mdat" and adding the marker
    // back leaves a complete header with no picture data behind it. "OggS" starts each page of an
    // Ogg file, so cutting before the third one keeps two pages.
    const Case cases[] = {
        {chapterVideo, "", videoAt + chapterVideo + ": the file is empty", true},
        {chapterVideo, "this is not a video\n", videoAt + chapterVideo + ": ", false},
        {chapterVideo, Before(samples.video, "mdat", 1) + "mdat",
         videoAt + chapterVideo + ": it holds no picture", true},
        {galleryVideo, "", galleryAt + galleryVideo + ": the file is empty", true},
        {galleryVideo, Before(samples.video, "mdat", 1) + "mdat",
         galleryAt + galleryVideo + ": it holds no picture", true},
        {icon, "", iconAt + icon + ": the file is empty", true},
        {icon, "this is not a picture\n", iconAt + icon + ": it cannot be loaded as a picture: ", false},
        {icon, samples.picture.substr(0, 33), iconAt + icon + ": it cannot be loaded as a picture: ", false},
        {sound, "", soundAt + sound + ": the file is empty", true},
        {sound, "short", soundAt + sound + ": it cannot be loaded as a sound: ", false},
        {sound, "this is not a sound at all\n",
         soundAt + sound + ": it cannot be loaded as a sound: ", false},
        {sound, emptyWav, soundAt + sound + ": it holds no sound", true},
        // The identification and setup headers of the OGG sound, without a page of sound.
        {sound, Before(samples.sound, "OggS", 3), soundAt + sound + ": it holds no sound", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ContentFixture content;
        content.media[c.path] = c.bytes;
        TempFolder folder;
        content.Write(folder);
        const auto problems = Described(CheckContent(folder.Path()));
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
        // A reason worded by this project is compared in full. One that ends in a library's own
        // words is compared only up to where those words begin, so that a change in the library
        // does not break the test.
        if (c.exact) {
            EXPECT_EQ(problems[0], c.expected);
        } else {
            EXPECT_THAT(problems[0], StartsWith(c.expected));
            // StartsWith would accept a line that stops right after the colon, so the length has
            // to show that some reason follows.
            EXPECT_GT(problems[0].size(), c.expected.size()) << "no reason given";
        }
        // The same folder again, with the media only looked for. An empty file must give the very
        // same line in both modes, while damage that shows only on decoding must give none here.
        const auto quick = Described(CheckContent(folder.Path(), ContentChecker::MediaCheck::Presence));
        if (c.bytes.empty()) {
            EXPECT_THAT(quick, ElementsAre(problems[0]));
        } else {
            EXPECT_THAT(quick, IsEmpty());
        }
    }
}

// The start and a reload decode the media that changed since the last good check, so a clip that cannot
// play is named before a player meets a black chapter; a file as it was when it last played is not
// decoded again.
TEST(ContentCheckTest, TheStartDecodesTheMediaThatChangedSinceTheLastGoodCheck) {
    const content_test::MediaSamples& samples = content_test::MediaSamples::Get();
    const std::string clip = "StreamingAssets/ep1/chapter-2.mp4";
    const std::string at =
        Episode + "/episodeData/chapters/1/backVideoPath: video cannot be played: " + clip + ": ";
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"a text file", "these are notes, not a clip\n", ""},
        {"a truncated clip", Before(samples.video, "mdat", 1) + "mdat", "it holds no picture"},
        {"sound alone", samples.soundOnlyVideo, "it holds no video stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and record, since both are changed on the way through.
        TempFolder folder;
        ContentFixture().Write(folder);
        MediaStamps stamps;
        ASSERT_THAT(DescribedStartProblems(folder.Path(), stamps), IsEmpty());
        // Kept as a copy because the next check takes stamps by reference and could change it. The
        // copy then serves twice: to compare sizes, and as the base for the claimed record below.
        const MediaStamps good = stamps;
        EXPECT_GT(good.Size(), 10u) << "every media file that played is kept";

        // Rewrites this one file on disk and leaves the others as they were checked. Writing the
        // whole fixture again would give every file a new write time, and all of them would count
        // as changed.
        folder.Write(clip, c.bytes);
        const auto problems = DescribedStartProblems(folder.Path(), stamps);
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
        // The text file's reason is left empty because its wording is not fixed here. For that
        // case this line checks only the place and the path, and the next one makes sure that a
        // reason follows.
        EXPECT_THAT(problems[0], StartsWith(at + c.reason));
        EXPECT_GT(problems[0].size(), at.size()) << "no reason given";
        EXPECT_EQ(stamps.Size(), good.Size()) << "a check with problems leaves the last good one";

        // Given as it was when it played (its size and write time), the file is not decoded.
        MediaStamps claimed = good;
        // Enters the broken clip's present stamp into the good record, as though this very file
        // had played. The clip on disk still cannot play, so an empty result is possible only if
        // it was not decoded.
        claimed.Note(clip, *MediaStamps::Of(folder.Path() / clip));
        EXPECT_THAT(DescribedStartProblems(folder.Path(), claimed), IsEmpty());
    }
}

// The record of a good check is kept in the data folder, for the folder it was made of.
TEST(ContentCheckTest, TheLastGoodCheckIsKeptForItsOwnContentFolder) {
    TempFolder folder;
    ContentFixture().Write(folder);
    MediaStamps stamps;
    ASSERT_THAT(DescribedStartProblems(folder.Path(), stamps), IsEmpty());
    const std::filesystem::path file = folder.Path() / "data" / MediaStamps::FileName;
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(stamps.Save(file, folder.Path(), error)) << error;

    // The same folder, spelt with an extra "." and a closing slash, must still be recognised, or a
    // harmless change in how the path is given would discard the record. A different folder must
    // get an empty record, since the stamps say nothing about its files.
    EXPECT_EQ(MediaStamps::Load(file, folder.Path() / "." / "").Size(), stamps.Size());
    EXPECT_EQ(MediaStamps::Load(file, folder.Path() / "other").Size(), 0u);
    // An empty file, a member of the wrong type, an array in place of an object and a malformed
    // stamp each have to load as an empty record, without an exception. A file that does not
    // exist, tried last, is treated the same way.
    for (const std::string text : {"", "{\"content\": 3}", "[1, 2]", "{\"files\": {\"a.png\": [1]}}"}) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(file) << text;
        EXPECT_EQ(MediaStamps::Load(file, folder.Path()).Size(), 0u) << text;
    }
    EXPECT_EQ(MediaStamps::Load(folder.Path() / "none.json", folder.Path()).Size(), 0u);
}

// Sounds are decoded by the mixer the game runs when one is open; the check must not close it.
TEST(ContentCheckTest, TheCheckUsesAndKeepsAnOpenMixer) {
    engine::AudioConfig config;
    config.headless = true;
    // Must stay open until the end of the test, as the queries below ask about this mixer after
    // the check has finished.
    const engine::AudioDevice device(config);
    ContentFixture content;
    // Text in place of a sound makes the check try to decode it and fail, so the mixer is tested
    // on the failing path, and the problem found shows that the decoding did take place.
    content.media["audio/sfx/close-window.ogg"] = "this is not a sound at all\n";
    const auto problems = Check(content);
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], StartsWith("audio/sounds.json: /sounds/3/clip: sound clip cannot be played: "
                                        "audio/sfx/close-window.ogg: it cannot be loaded as a sound: "));
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when no mixer is open. Comparing the frequency as well shows that
    // the mixer still runs as the device set it up, and was not closed and opened again at another
    // rate.
    EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the game's mixer was closed";
    EXPECT_EQ(frequency, device.Frequency());
}

// A pipe where a video should be is refused before anything opens it: opening would wait for a
// writer for ever.
TEST(ContentCheckTest, AMediaPathThatIsNoFileIsNamed) {
    ContentFixture content;
    // Taken out before Write so that the path stays free: mkfifo fails if something already exists
    // there. The other clips in the same folder are still written, so the folder is there to hold
    // the pipe.
    content.media.erase("StreamingAssets/ep1/chapter-2.mp4");
    TempFolder folder;
    content.Write(folder);
    ASSERT_EQ(::mkfifo((folder.Path() / "StreamingAssets/ep1/chapter-2.mp4").c_str(), 0600), 0);
    EXPECT_THAT(Described(CheckContent(folder.Path())),
                ElementsAre(Episode + "/episodeData/chapters/1/backVideoPath: video is not a file: "
                                      "StreamingAssets/ep1/chapter-2.mp4"));
}

// Every authored member has a type, and no member takes null: nulling any one of them gives
// exactly one problem, at that member, whatever the default left in its place would break. The
// media are only looked for, not decoded: that would repeat the same probes a hundred times.
TEST(ContentCheckTest, ANullAnywhereIsOneProblemAtThatMember) {
    // Stays unchanged while the loops walk through it; every null goes into a separate fixture, so
    // the nulls never add up.
    const ContentFixture sound;
    std::size_t members = 0;
    for (const auto& [file, document] : sound.files) {
        // flatten gives one entry for each leaf, keyed by its JSON pointer, and an empty object or
        // array counts as a leaf. The objects and arrays above the leaves are not in it, so the
        // loop below adds them.
        const nlohmann::ordered_json flat = document.flatten();
        // A set, because a parent is met once for every leaf below it and should be tested only
        // once.
        std::set<std::string> pointers;
        // From "/a/0/b" the inner loop adds "/a/0/b", "/a/0" and "/a", then stops at the empty
        // pointer, so the whole document is never nulled. Cutting at the last slash is right for
        // any name, since a slash inside a name is written "~1" in a JSON pointer.
        for (const auto& item : flat.items()) {
            // Every member on the way down to each leaf, the leaf included.
            for (std::string pointer = item.key(); !pointer.empty(); pointer.resize(pointer.rfind('/')))
                pointers.insert(pointer);
        }
        for (const std::string& pointer : pointers) {
            ContentFixture content;
            content.files.at(file)[nlohmann::ordered_json::json_pointer(pointer)] = nullptr;
            const auto problems = Check(content, ContentChecker::MediaCheck::Presence);
            // Holds for parents too: nulling a whole list takes away everything that other members
            // refer to, and still only the null itself may be reported.
            ASSERT_EQ(problems.size(), 1u) << file << pointer << ": " << testing::PrintToString(problems);
            std::string start = file;
            start.append(": ").append(pointer).append(": expected ");
            EXPECT_THAT(problems[0], StartsWith(start));
            ++members;
        }
    }
    // Guards against loops that walked over little or nothing, in which case the test would pass
    // without having checked much.
    EXPECT_GT(members, 100u);
}

TEST(ContentCheckTest, EveryFaultIsReportedInTheOrderTheFilesAreReached) {
    ContentFixture content;
    // The faults go in from the last file to the first: sounds, face clips, episode, settings. The
    // expected lines come in the opposite order, with the face clips' file straight after the
    // episode and ahead of the sounds, so the order must come from how the check reaches the
    // files.
    content.media.erase("audio/music/back.ogg");
    content.files["episodes/ep1/face.json"]["pathIdle"] = 3;
    content.Episode()["chapters"][2]["backVideoPath"] = "";
    content.files["settings/game-settings.json"]["gameSettings"]["mainSettings"]["gameSceneName"] = "";

    EXPECT_THAT(Check(content),
                ElementsAre("settings/game-settings.json: /gameSettings/mainSettings/gameSceneName: expected "
                            "a scene name, found an empty string",
                            Episode + "/episodeData/chapters/2/backVideoPath: expected a streaming-assets "
                                      "video path, found an empty string",
                            "episodes/ep1/face.json: /pathIdle: expected a string, found the number 3",
                            "audio/sounds.json: /sounds/1/clip: sound clip not found: audio/music/back.ogg"));
}

TEST(ContentCheckTest, RepeatedMembersAndDeepNestingAreNamed) {
    TempFolder folder;
    ContentFixture content;
    content.Write(folder);
    // Worked on as text because a JSON value in memory cannot hold the same member twice. dump()
    // without an argument writes no spaces, which the search for the start of the chapters list
    // depends on.
    std::string episode = content.files.at("episodes/ep1/episode.json").dump();
    const std::string chapters = R"("chapters":[{)";
    // The added id goes right after the opening brace, so it is the first of the two and the
    // chapter's own id becomes the duplicate that is reported.
    episode.insert(episode.find(chapters) + chapters.size(), R"("id":1,)");
    folder.Write("episodes/ep1/episode.json", episode);
    std::string sounds = content.files.at("audio/sounds.json").dump();
    // Placed just after the document's opening brace, far deeper than the 64 levels allowed. The
    // brackets balance, so the text is still valid JSON and the depth is what gets reported. The
    // rest of the table must still be read, as the only other line is about the unknown member
    // itself.
    sounds.insert(1, R"("pad":)" + std::string(50000, '[') + std::string(50000, ']') + ",");
    folder.Write("audio/sounds.json", sounds);
    // The object holding "pad" is level 1 and "/pad" level 2, so the array 63 levels below "/pad" would
    // open level 65.
    std::string tooDeep;
    for (int level = 0; level < 63; ++level) tooDeep += "/0";

    EXPECT_THAT(
        Described(CheckContent(folder.Path())),
        ElementsAre(
            Episode + "/episodeData/chapters/0/id: duplicate member \"id\"; the first one is kept",
            "audio/sounds.json: nested deeper than 64 levels of objects and arrays (in /pad" + tooDeep + ")",
            "audio/sounds.json: /pad: unknown member \"pad\""));
}

TEST(ContentCheckTest, FilesThatCannotBeReadBecomeProblems) {
    TempFolder folder;
    // A folder that does not exist gives a single line with the path as it was passed in, not one
    // line for each file that would be missing from it.
    const std::string missing = (folder.Path() / "nothing-here").string();
    EXPECT_THAT(Described(CheckContent(missing)), ElementsAre(missing + ": content folder not found"));

    // An empty folder names just the files that the check looks for at fixed paths, in the order
    // in which it reaches them. Galleries and clip sets, for example, are not among them: they are
    // found through lobby/collection.json and gameplay/gesture.json, which are absent here too.
    EXPECT_THAT(Described(CheckContent(folder.Path())),
                ElementsAre("settings/game-settings.json: file not found in " + folder.Path().string(),
                            "audio/sounds.json: file not found in " + folder.Path().string(),
                            "lobby/lobby.json: file not found in " + folder.Path().string(),
                            "gameplay/tap.json: file not found in " + folder.Path().string(),
                            "lobby/collection.json: file not found in " + folder.Path().string(),
                            "gestures/patterns.json: file not found in " + folder.Path().string(),
                            "gameplay/gesture.json: file not found in " + folder.Path().string()));

    ContentFixture content;
    content.Write(folder);
    // The text is 25 bytes long and breaks off after the comma, so the parser fails at byte 26,
    // just past the end. The pointer names the last member it had reached. What follows the colon
    // is the parser's own wording, so only the start of the line is compared.
    folder.Write("episodes/ep1/episode.json", R"({"episodeData": {"id": 1,)");
    // Valid JSON of the wrong kind. The fault is the document as a whole, so the expected line has
    // no pointer between the file and the message.
    folder.Write("audio/sounds.json", "[1, 2]");
    const auto problems = Described(CheckContent(folder.Path()));
    // Exactly two, even though the galleries and clip sets refer to an episode that could not be
    // read, and no key has a sound row: a file that fails to load must not bring faults on the
    // files that depend on it.
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], StartsWith("episodes/ep1/episode.json: not valid JSON at line 1, column 26, "
                                        "byte 26 (in /episodeData/id): "));
    EXPECT_EQ(problems[1], "audio/sounds.json: expected an object, found an array");
}

}  // namespace
}  // namespace game
