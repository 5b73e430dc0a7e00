#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "game/Content/ContentChecker.h"

namespace game {
namespace {

using content_test::ContentFixture;
using content_test::TempFolder;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

const std::string Episode = "episodes/ep1/episode.json: ";
const std::string Int32 = "an integer from -2147483648 to 2147483647";

std::vector<std::string> Described(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const auto& problem : problems) lines.push_back(Describe(problem));
    return lines;
}

std::vector<std::string> Check(const ContentFixture& content) {
    TempFolder folder;
    content.Write(folder);
    return Described(CheckContent(folder.Path()));
}

TEST(ContentCheckTest, TheFixtureIsSound) {
    EXPECT_THAT(Check(ContentFixture()), IsEmpty());
}

TEST(ContentCheckTest, EachFaultGivesExactlyItsProblem) {
    struct Case {
        const char* name;
        std::function<void(ContentFixture&)> fault;
        std::string expected;
    };
    const Case cases[] = {
        {"missing required member",
         [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][1].erase("girlAreaId"); },
         Episode + "/episodeData/chapters/0/points/1/girlAreaId: missing required member, expected " + Int32},
        {"missing member the record marks required",
         [](ContentFixture& c) {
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
         Episode + "/episodeData/chapters/0/points/0/colour: unknown member of game::ChapterPoint, ignored"},
        {"chapter id gap",
         [](ContentFixture& c) {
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
        {"point off the canvas",
         [](ContentFixture& c) { c.Episode()["chapters"][0]["points"][0]["screenPos"]["x"] = 1200.5; },
         Episode + "/episodeData/chapters/0/points/0/screenPos: must lie on the 1080 x 1920 canvas; found "
                   "(1200.5, 700)"},
        {"reward item of no kind",
         [](ContentFixture& c) { c.Episode()["collections"][1]["items"][1]["itemType"] = 0; },
         Episode + "/episodeData/collections/1/items/1/itemType: itemType must be 1 (Photo), 2 (Video) or 3 "
                   "(Tool); found 0"},
        {"episode id not from 1", [](ContentFixture& c) { c.Episode()["id"] = 2; },
         Episode + "/episodeData/id: episode ids must run 1..1, one per listed episode; found 2"},
        {"duplicate episode id",
         [](ContentFixture& c) {
             c.files["episodes/ep1/again.json"] = c.files["episodes/ep1/episode.json"];
             c.files["episodes/episodes.json"]["episodeAssets"].push_back("episodes/ep1/again.json");
         },
         "episodes/ep1/again.json: /episodeData/id: episode ids must be unique; found 1 again (first in "
         "episodes/ep1/episode.json)"},
        {"episode file listed twice",
         [](ContentFixture& c) {
             c.files["episodes/episodes.json"]["episodeAssets"].push_back("episodes//ep1/./episode.json");
         },
         "episodes/episodes.json: /episodeAssets/1: lists 'episodes/ep1/episode.json' again (first at "
         "/episodeAssets/0); each entry "
         "needs its own episode file"},
        {"missing episode file",
         [](ContentFixture& c) {
             c.files["episodes/episodes.json"]["episodeAssets"][0] = "episodes/ep9/episode.json";
         },
         "episodes/episodes.json: /episodeAssets/0: file not found: episodes/ep9/episode.json"},
        {"face shown without face clips", [](ContentFixture& c) { c.Episode().erase("faceVideos"); },
         Episode +
             "/episodeData/faceVideos: areas with showFace need the episode's face clips, and none are named "
             "(/episodeData/girlAreas/1 has showFace)"},
        {"missing area picture", [](ContentFixture& c) { c.media.erase("pictures/ep1/area-2.png"); },
         Episode + "/episodeData/girlAreas/1/icon: picture not found: pictures/ep1/area-2.png"},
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
         "Episode4Gameplay), found the string "
         "\"ButtonKlick\""},
        {"key without a row", [](ContentFixture& c) { c.Sounds().erase(3); },
         "audio/sounds.json: /sounds: no row for CloseWindow; that key plays nothing"},
        {"second row for a key",
         [](ContentFixture& c) {
             c.Sounds().push_back({{"key", "BackMusic"}, {"clip", "audio/music/e1.ogg"}});
         },
         "audio/sounds.json: /sounds/12/key: a second row for BackMusic is never played (first at "
         "/sounds/1)"},
        {"missing sound clip", [](ContentFixture& c) { c.media.erase("audio/sfx/close-window.ogg"); },
         "audio/sounds.json: /sounds/3/clip: sound clip not found: audio/sfx/close-window.ogg"},
        {"mixer parameters the sound table refuses",
         [](ContentFixture& c) { c.files["audio/sounds.json"]["musicVolumeKey"] = "MasterVolume"; },
         "audio/sounds.json: Sound table 'audio/sounds.json': /musicVolumeKey: names the same parameter as "
         "masterVolumeKey "
         "('MasterVolume')"},
    };
    for (const Case& c : cases) {
        ContentFixture content;
        c.fault(content);
        EXPECT_THAT(Check(content), ElementsAre(c.expected)) << c.name;
    }
}

// Every authored member has a type, and no member takes null: nulling any one of them gives
// exactly one problem, at that member, whatever the default left in its place would break.
TEST(ContentCheckTest, ANullAnywhereIsOneProblemAtThatMember) {
    const ContentFixture sound;
    std::size_t members = 0;
    for (const auto& [file, document] : sound.files) {
        const nlohmann::ordered_json flat = document.flatten();
        std::set<std::string> pointers;
        for (const auto& item : flat.items()) {
            // Every member on the way down to each leaf, the leaf included.
            for (std::string pointer = item.key(); !pointer.empty(); pointer.resize(pointer.rfind('/')))
                pointers.insert(pointer);
        }
        for (const std::string& pointer : pointers) {
            ContentFixture content;
            content.files.at(file)[nlohmann::ordered_json::json_pointer(pointer)] = nullptr;
            const auto problems = Check(content);
            ASSERT_EQ(problems.size(), 1u) << file << pointer << ": " << testing::PrintToString(problems);
            EXPECT_THAT(problems[0], StartsWith(file + ": " + pointer + ": expected "));
            ++members;
        }
    }
    EXPECT_GT(members, 100u);
}

TEST(ContentCheckTest, EveryFaultIsReportedInTheOrderTheFilesAreReached) {
    ContentFixture content;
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

TEST(ContentCheckTest, FilesThatCannotBeReadBecomeProblems) {
    TempFolder folder;
    const std::string missing = (folder.Path() / "nothing-here").string();
    EXPECT_THAT(Described(CheckContent(missing)), ElementsAre(missing + ": content folder not found"));

    EXPECT_THAT(Described(CheckContent(folder.Path())),
                ElementsAre("settings/game-settings.json: file not found in " + folder.Path().string(),
                            "audio/sounds.json: file not found in " + folder.Path().string()));

    ContentFixture content;
    content.Write(folder);
    folder.Write("episodes/ep1/episode.json", R"({"episodeData": {"id": 1,)");
    folder.Write("audio/sounds.json", "[1, 2]");
    const auto problems = Described(CheckContent(folder.Path()));
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], StartsWith("episodes/ep1/episode.json: unparsable JSON text: "));
    EXPECT_EQ(problems[1], "audio/sounds.json: expected an object, found an array");
}

}  // namespace
}  // namespace game
