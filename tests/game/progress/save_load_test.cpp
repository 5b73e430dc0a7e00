/*
 * Checks the way a progress takes to the preference store and back, with real files in temporary
 * folders. SaveProgress lets the registered writers change the held progress, turns it into
 * compact JSON under one key and flushes. LoadProgress parses that text, binds asset references
 * through the database, converts old positions and returns a new tree without putting it into the
 * holder. Text it cannot read gives null, an error in the log and, for a store on disk, a copy in
 * a file beside the store. The fixture's progress shares its episode records with the loaded
 * assets, so a change to one shows in the other.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/content/AssetDatabase.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DataStorage/DataExtensions.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/Services/PersistantProgress/PersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/ProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.h"

namespace game {
namespace {

using progress_test::MakeEpisode;
using progress_test::TempFolder;
using progress_test::WriteContent;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Records the calls it gets in a list shared by a test's objects.
class Recorder {
protected:
    // The list is held by reference, so it must outlive the object. Sharing one list is what lets
    // a test check the order of calls across several objects.
    Recorder(std::string name, std::vector<std::string>& calls) : _name(std::move(name)), _calls(calls) {}
    std::string _name;
    std::vector<std::string>& _calls;
};

// Has the reading role only, so the processor lists it among the readers and a save never calls
// it.
class Reader : public Recorder, public IReadPlayerProgress {
public:
    Reader(std::string name, std::vector<std::string>& calls) : Recorder(std::move(name), calls) {}
    void ReadProgress(PlayerProgress&) override { _calls.push_back("read " + _name); }
};

// Puts the area it would have picked into the progress, as the lobby's mediator does; area 0 fails.
class Writer : public Recorder, public IWritePlayerProgress {
public:
    Writer(std::string name, std::vector<std::string>& calls, int area)
        : Recorder(std::move(name), calls), _area(area) {}
    void ReadProgress(PlayerProgress&) override { _calls.push_back("read " + _name); }
    void WriteProgress(PlayerProgress& progress) override {
        // Recorded before the failure below, so a writer that throws still shows up in the list of
        // calls.
        _calls.push_back("write " + _name);
        if (_area == 0) throw std::runtime_error("writer " + _name + " failed");
        progress.lastGameInfo.areaId = _area;
    }

private:
    int _area;
};

TEST(ProgressProcessorTest, KeepsRegistrationOrderPerRoleUntilCleanup) {
    std::vector<std::string> calls;
    Reader a("a", calls);
    Writer b("b", calls, 1);
    Reader c("c", calls);
    ProgressProcessor processor;

    processor.Register(a);
    processor.Register(b);
    processor.Register(c);
    // Registering b again is not filtered out: it appears twice in both lists, at the places where
    // it was registered.
    processor.Register(b);

    // The writer b stands among the readers too, because its interface includes reading. One
    // Register call therefore fills both roles.
    EXPECT_THAT(processor.ProgressReaders(), ElementsAre(&a, static_cast<IReadPlayerProgress*>(&b), &c,
                                                         static_cast<IReadPlayerProgress*>(&b)));
    EXPECT_THAT(processor.ProgressWriters(), ElementsAre(&b, &b));
    // Cleanup has to empty both lists, since the processor keeps plain pointers to objects it does
    // not own.
    processor.Cleanup();
    EXPECT_TRUE(processor.ProgressReaders().empty());
    EXPECT_TRUE(processor.ProgressWriters().empty());
}

class SaveLoadTest : public testing::Test {
protected:
    SaveLoadTest() {
        // Added first, so that messages from loading the content below are recorded too. Tests
        // that expect an empty sink therefore also show that this setup logs nothing. The members
        // were built before this body runs, so whatever they logged while being built is not in
        // it.
        _log.AddSink(_sink);
        // Episode 1 gets two chapters of three points and episode 2 three chapters of two. The
        // different shapes make a mix-up of the two show. The files must be written before the
        // list is loaded.
        WriteContent(_content, {MakeEpisode(1, 2, 3), MakeEpisode(2, 3, 2)});
        _list = _assets.Load<EpisodesListAsset>("episodes/list.json");
        // The service takes its authored fallbacks from this list. It was constructed before this
        // line runs, so it has to see settings that are filled in later.
        _settings.defaultEpisodes = engine::AssetRef<EpisodesListAsset>("episodes/list.json", _list);
        _holder.SetProgress(std::make_shared<PlayerProgress>(*_list));
    }

    std::vector<std::filesystem::path> UnreadableFiles() const {
        std::vector<std::filesystem::path> files;
        // Sixteen hex digits, then an optional number: both
        // progress-unreadable-0123456789abcdef.json and the same name with -1 before the dot
        // match, while prefs.db does not. The order of a directory listing is unspecified, so
        // callers must not rely on the order of the result.
        const std::regex name(R"(progress-unreadable-[0-9a-f]{16}(-\d+)?\.json)");
        for (const auto& entry : std::filesystem::directory_iterator(_data.Path())) {
            if (std::regex_match(entry.path().filename().string(), name)) files.push_back(entry.path());
        }
        return files;
    }

    static std::string Read(const std::filesystem::path& file) {
        // Binary mode keeps line ends as they are, so the result can be compared with the stored
        // text byte for byte.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Declaration order is construction order: the folders and the log come before the store and
    // the database that use them, and the service comes after everything it is given. Moving a
    // member up can hand another one something not yet built.
    TempFolder _content;
    TempFolder _data;
    engine::Log _log;
    std::shared_ptr<engine::MemoryLogSink> _sink = std::make_shared<engine::MemoryLogSink>();
    engine::PreferenceStore _store{_data.Path() / "prefs.db", _log};
    engine::AssetDatabase _assets{_content.Path(), _log};
    std::shared_ptr<EpisodesListAsset> _list;
    MainSettings _settings;
    PersistantProgressService _holder;
    ProgressProcessor _processor;
    SaveLoadToPreferencesService _service{_holder, _processor, _store, _assets, _settings, _log};
    std::vector<std::string> _calls;
};

TEST_F(SaveLoadTest, SaveAsksTheWritersFirstAndStoresTheCompactDocumentInOneFlush) {
    Reader reader("reader", _calls);
    // Both writers set the area, and the later one wins: 2 is overwritten by 3, which is the
    // areaId expected in the text.
    Writer first("first", _calls, 2);
    Writer second("second", _calls, 3);
    _processor.Register(reader);
    _processor.Register(first);
    _processor.Register(second);

    _service.SaveProgress();

    EXPECT_THAT(_calls, ElementsAre("write first", "write second"));
    const std::string text = _store.GetString(SaveLoadToPreferencesService::_progressKey);
    EXPECT_THAT(
        text,
        testing::StartsWith(
            R"({"progressVersion":1,"lastGameInfo":{"episodeId":1,"chapterId":1,"areaId":3},"episodes":[)"));
    // What the writers put into the store must reach the disk together with the document, so
    // nothing may be left pending.
    EXPECT_FALSE(_store.HasPendingChanges()) << "the save flushes what its writers stored with it";
    engine::PreferenceStore reopened(_store.Path(), _log);
    // The key is spelled out here to pin its value: after a rename, progress stored under the old
    // key would no longer be found.
    EXPECT_EQ(reopened.GetString("Progress"), text);

    _service.SaveProgress();
    EXPECT_EQ(_store.GetString("Progress"), text) << "a save with nothing changed stores the same text";

    // With the writers gone, the -1 set by hand stays. Otherwise the next save would have them set
    // the area to 3 again.
    _processor.Cleanup();
    _calls.clear();
    _holder.Progress()->lastGameInfo.areaId = -1;
    _service.SaveProgress();
    EXPECT_TRUE(_calls.empty());
    EXPECT_THAT(
        _store.GetString("Progress"),
        testing::StartsWith(
            R"({"progressVersion":1,"lastGameInfo":{"episodeId":1,"chapterId":1,"areaId":-1},"episodes":[)"));
}

TEST_F(SaveLoadTest, TheContainerBuildsTheServicesFromTheirInterfaces) {
    engine::Container container;
    // The container gets the fixture's store, database, log and settings as they are, and builds
    // the three services itself.
    container.Bind<engine::PreferenceStore>().FromInstance(_store);
    container.Bind<engine::AssetDatabase>().FromInstance(_assets);
    container.Bind<engine::Log>().FromInstance(_log);
    container.Bind<MainSettings>().FromInstance(_settings);
    container.BindInterfacesTo<PersistantProgressService, IPersistantProgressService>();
    container.BindInterfacesTo<ProgressProcessor, IProgressProcessor>();
    container.BindInterfacesTo<SaveLoadToPreferencesService, ISaveLoadService>();
    Writer writer("writer", _calls, 2);
    // Works only if later resolves give the same object: a second processor would not know this
    // writer, and the save would not ask it.
    container.Resolve<IProgressProcessor>().Register(writer);
    container.Resolve<IPersistantProgressService>().SetProgress(_holder.Progress());

    container.Resolve<ISaveLoadService>().SaveProgress();

    EXPECT_THAT(_calls, ElementsAre("write writer"));
    EXPECT_THAT(_store.GetString("Progress"), HasSubstr(R"("areaId":2)"));
}

TEST_F(SaveLoadTest, AFailingWriterStopsTheSaveBeforeAnythingIsStored) {
    Writer failing("failing", _calls, 0);
    Writer later("later", _calls, 2);
    // The failing writer is registered first, so the missing "write later" shows that the save
    // stops at the first exception.
    _processor.Register(failing);
    _processor.Register(later);

    EXPECT_THROW(_service.SaveProgress(), std::runtime_error);

    EXPECT_THAT(_calls, ElementsAre("write failing"));
    EXPECT_FALSE(_store.HasKey("Progress"));
    // The processor still holds the writer that throws runtime_error. Getting logic_error instead
    // shows that a missing progress is noticed before any writer is asked.
    PersistantProgressService empty;
    SaveLoadToPreferencesService nothingToSave(empty, _processor, _store, _assets, _settings, _log);
    EXPECT_THROW(nothingToSave.SaveProgress(), std::logic_error);
}

TEST_F(SaveLoadTest, NewProgressSharesTheDatabasesEpisodeAssets) {
    ASSERT_EQ(_list->episodeAssets.size(), 2u);
    const PlayerProgress& progress = *_holder.Progress();
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string file = "episodes/ep" + std::to_string(i + 1) + "/episode.json";
        EXPECT_EQ(_list->episodeAssets[i].Path(), file);
        // Loading the same path again gives the same asset, so the progress and the database point
        // at one episode record.
        EXPECT_EQ(progress.episodes[i], _assets.Load<EpisodeDataAsset>(file)->episodeData) << file;
    }

    _content.Write("episodes/bad-list.json",
                   R"({"episodeAssets":["episodes/ep1/episode.json","episodes/missing.json"]})");
    try {
        // The error has to name the list, the entry and the file it asks for. The index in
        // /episodeAssets/1 counts from zero, so it is the second entry.
        _assets.Load<EpisodesListAsset>("episodes/bad-list.json");
        FAIL() << "a list naming a missing episode file";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("episodes/bad-list.json"), HasSubstr("/episodeAssets/1"),
                                    HasSubstr("episodes/missing.json")));
    }
}

TEST_F(SaveLoadTest, DocumentHoldsEveryMemberInFieldOrder) {
    _content.Write(
        "episodes/one/face.json",
        R"({"pathIdle":"f/idle.mp4","pathLightSmile":"f/light.mp4","pathHardSmile":"f/hard.mp4"})");
    // The authored file leaves out the completed flags and counts. They still appear in the saved
    // text, with the values of a new record.
    _content.Write("episodes/one/episode.json", R"({"episodeData":{
        "episodeTitle":"First","id":1,"faceVideos":"episodes/one/face.json",
        "chapters":[{"id":1,"backVideoPath":"video/back1.mp4","points":[
            {"id":3,"screenPos":{"x":0.1,"y":-250.5},"girlAreaId":2,"collectionsId":7}]}],
        "collections":[{"id":7,"items":[{"id":11,"itemType":2,"icon":"pictures/item11.png","path":"gallery/11.mp4"}]}],
        "girlAreas":[{"name":"Hand","id":2,"pathIdleVideo":"video/idle.mp4","pathSmileVideo":"video/smile.mp4",
                      "pathFinalVideo":"video/final.mp4","icon":"pictures/area2.png","showFace":true}]}})");
    _content.Write("episodes/one/list.json", R"({"episodeAssets":["episodes/one/episode.json"]})");
    const auto list = _assets.Load<EpisodesListAsset>("episodes/one/list.json");
    _holder.SetProgress(std::make_shared<PlayerProgress>(*list));

    _service.SaveProgress();

    // The face videos are saved as a path, not with their content. The position goes out as it is
    // held, -250.5 included, since converting positions belongs to loading. The fraction 0.1 comes
    // back as the short "0.1", without the extra digits of a float.
    EXPECT_EQ(
        _store.GetString("Progress"),
        R"({"progressVersion":1,"lastGameInfo":{"episodeId":1,"chapterId":1,"areaId":-1},"episodes":[)"
        R"({"episodeTitle":"First","id":1,"completed":false,"completedChaptersCount":0,"faceVideos":"episodes/one/face.json",)"
        R"("chapters":[{"id":1,"backVideoPath":"video/back1.mp4","completed":false,"completedAreasCount":0,"points":[)"
        R"({"id":3,"screenPos":{"x":0.1,"y":-250.5},"girlAreaId":2,"collectionsId":7,"completed":false}]}],)"
        R"("collections":[{"id":7,"items":[{"id":11,"itemType":2,"icon":"pictures/item11.png","path":"gallery/11.mp4"}]}],)"
        R"("girlAreas":[{"name":"Hand","id":2,"pathIdleVideo":"video/idle.mp4","pathSmileVideo":"video/smile.mp4",)"
        R"("pathFinalVideo":"video/final.mp4","icon":"pictures/area2.png","showFace":true}]}]})");
}

// Progress saved when positions were canvas units: read as the fractions they stood for, with every flag
// and count as saved; a progress in fractions is read as it is, whatever few of its points lie at 1.
TEST_F(SaveLoadTest, PositionsSavedInCanvasUnitsAreReadAsFractions) {
    PlayerProgress& live = *_holder.Progress();
    live.lastGameInfo = {2, 1, 2};
    // No chapter of episode 2 is completed, so this wins point 2 of its first chapter. The flag
    // and the count it sets must survive the conversion.
    live.CompleteCurrentArea(_store);
    live.episodes[0]->completedChaptersCount = 1;
    live.episodes[0]->completed = true;
    // The hard case: 1 is the far edge as a fraction but would also be a valid canvas position.
    // This single point must not make the whole document count as canvas units.
    live.episodes[1]->chapters[0].points[0].screenPos = {1.0f, 1.0f};
    _service.SaveProgress();
    const std::string fractions = _store.GetString("Progress");
    ASSERT_EQ(DataExtensions::ToJson(*_service.LoadProgress()), fractions) << "fractions are kept";

    // Turns the fractions into units of a 1080 by 1920 canvas: 0.5 and 0.5 become 540 and 960, and
    // the corner point at 1 and 1 becomes 1080 and 1920.
    for (const auto& episode : live.episodes)
        for (ChapterData& chapter : episode->chapters)
            for (ChapterPoint& point : chapter.points)
                point.screenPos = {point.screenPos.x * 1080.0f, point.screenPos.y * 1920.0f};
    _service.SaveProgress();
    const std::shared_ptr<PlayerProgress> loaded = _service.LoadProgress();

    ASSERT_NE(loaded, nullptr);
    // Parsed directly from the earlier text, past the service, so the expected values have not
    // been through the conversion under test.
    const PlayerProgress expected = DataExtensions::ToDeserialized<PlayerProgress>(fractions);
    // The sizes are asserted before the loops index into both trees, since a shorter result would
    // otherwise be read past its end.
    ASSERT_EQ(loaded->episodes.size(), expected.episodes.size());
    for (std::size_t e = 0; e < expected.episodes.size(); ++e) {
        const EpisodeData& want = *expected.episodes[e];
        const EpisodeData& got = *loaded->episodes[e];
        EXPECT_EQ(got.completed, want.completed);
        EXPECT_EQ(got.completedChaptersCount, want.completedChaptersCount);
        ASSERT_EQ(got.chapters.size(), want.chapters.size());
        for (std::size_t c = 0; c < want.chapters.size(); ++c) {
            EXPECT_EQ(got.chapters[c].completedAreasCount, want.chapters[c].completedAreasCount);
            ASSERT_EQ(got.chapters[c].points.size(), want.chapters[c].points.size());
            for (std::size_t p = 0; p < want.chapters[c].points.size(); ++p) {
                const ChapterPoint& a = got.chapters[c].points[p];
                const ChapterPoint& b = want.chapters[c].points[p];
                EXPECT_EQ(a.completed, b.completed);
                // Multiplying and dividing floats can change the last digits, so the positions are
                // compared with a small tolerance.
                EXPECT_NEAR(a.screenPos.x, b.screenPos.x, 1e-6f) << e << "/" << c << "/" << p;
                EXPECT_NEAR(a.screenPos.y, b.screenPos.y, 1e-6f) << e << "/" << c << "/" << p;
            }
        }
    }
    EXPECT_TRUE(loaded->episodes[1]->chapters[0].points[1].completed) << "the won point (id 2)";
    EXPECT_EQ(loaded->lastGameInfo.areaId, 2);

    // A point beyond the canvas is converted once, onto its edge, and not again at every later read.
    live.episodes[0]->chapters[0].points[2].screenPos = {540.0f, 801542.0f};
    _service.SaveProgress();
    const std::shared_ptr<PlayerProgress> once = _service.LoadProgress();
    ASSERT_NE(once, nullptr);
    // 540 / 1080 is 0.5. 801542 / 1920 is about 417, far outside the canvas, and is cut to 1. Kept
    // at 417 it would look like canvas units again at the next load.
    EXPECT_FLOAT_EQ(once->episodes[0]->chapters[0].points[2].screenPos.x, 0.5f);
    EXPECT_FLOAT_EQ(once->episodes[0]->chapters[0].points[2].screenPos.y, 1.0f);
    const std::string converted = DataExtensions::ToJson(*once);
    // Stores the converted text as a save would and reads it again: the result must be the same
    // text, so a second conversion would show.
    _store.SetString("Progress", converted);
    EXPECT_EQ(DataExtensions::ToJson(*_service.LoadProgress()), converted);
}

TEST_F(SaveLoadTest, LoadGivesANewTreeWithTheSameValuesAndTheSameAssets) {
    PlayerProgress& live = *_holder.Progress();
    // chapterId 2 has no effect on the win: with no completed chapter in episode 2, it goes to
    // point 1 of the first chapter.
    live.lastGameInfo = {2, 2, 1};
    live.CompleteCurrentArea(_store);
    live.episodes[0]->completed = true;
    live.episodes[1]->girlAreas[0].showFace = true;
    _service.SaveProgress();
    const std::string saved = _store.GetString("Progress");

    const std::shared_ptr<PlayerProgress> loaded = _service.LoadProgress();

    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(DataExtensions::ToJson(*loaded), saved);
    ASSERT_EQ(loaded->episodes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The records must be new, because the live progress shares the authored ones: a shared
        // record would let changes in the loaded tree reach the assets.
        EXPECT_NE(loaded->episodes[i], _list->episodeAssets[i].Get()->episodeData)
            << "shares nothing with the authored records";
        // Unlike the records, the face videos are shared: the saved path leads back to the object
        // the database already has.
        EXPECT_EQ(loaded->episodes[i]->faceVideos.Get(),
                  _assets.Load<FaceVideoAsset>("episodes/ep" + std::to_string(i + 1) + "/face.json"));
    }
    EXPECT_EQ(loaded->GetEpisodeFaceVideoAsset(), live.GetEpisodeFaceVideoAsset());
    EXPECT_TRUE(loaded->episodes[1]->chapters[0].points[0].completed);
    // Compared without a tolerance: a float written to the text and read back must be exactly the
    // same value.
    EXPECT_EQ(loaded->episodes[1]->chapters[0].points[0].screenPos,
              (ScreenPosition{0.1f, 1.0f / 3.0f - 0.01f}));

    // A later run, with a database of its own, gets that run's asset.
    engine::AssetDatabase laterAssets(_content.Path(), _log);
    // The same stored text, read with another database. The reference must be bound through the
    // database given to this service, not carried over from the first one.
    SaveLoadToPreferencesService later(_holder, _processor, _store, laterAssets, _settings, _log);
    const auto reloaded = later.LoadProgress();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->episodes[0]->faceVideos.Get(),
              laterAssets.Load<FaceVideoAsset>("episodes/ep1/face.json"));
    EXPECT_EQ(reloaded->episodes[0]->faceVideos.Get()->pathHardSmile, "video/ep1/face_hard.mp4");
}

TEST_F(SaveLoadTest, MissingMembersTakeTheValuesOfANewRecord) {
    // lastGameInfo is empty and falls back to episode 1, which this document does not have.
    // Loading accepts that; only a later lookup of the current episode would fail.
    _store.SetString("Progress", R"({"progressVersion":1,"lastGameInfo":{},)"
                                 R"("episodes":[{"id":2,"chapters":[{"id":1,"points":[{"id":5}]}]}]})");

    const auto loaded = _service.LoadProgress();

    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->progressVersion, 1);
    EXPECT_EQ(loaded->lastGameInfo.episodeId, 1);
    EXPECT_EQ(loaded->lastGameInfo.chapterId, 1);
    EXPECT_EQ(loaded->lastGameInfo.areaId, -1);
    const EpisodeData& episode = loaded->GetEpisodeById(2);
    EXPECT_EQ(episode.completedChaptersCount, 0);
    // A reference that is not in the document stays unset without a warning. The authored one
    // steps in only for a saved path that no longer loads.
    EXPECT_FALSE(episode.faceVideos.IsSet());
    EXPECT_EQ(episode.faceVideos.Get(), nullptr);
    const ChapterPoint& point = episode.chapters[0].points[0];
    EXPECT_EQ(point.collectionsId, -1);
    EXPECT_FALSE(point.completed);
    EXPECT_TRUE(_sink->Entries().empty());
}

TEST_F(SaveLoadTest, NoDocumentOrAnEmptyOneGivesNothing) {
    EXPECT_EQ(_service.LoadProgress(), nullptr);
    _store.SetString("Progress", "");
    EXPECT_EQ(_service.LoadProgress(), nullptr);
    // Having nothing to load is a normal start and not a fault, so neither a file nor a log entry
    // may result.
    EXPECT_TRUE(UnreadableFiles().empty());
    EXPECT_TRUE(_sink->Entries().empty());
}

TEST_F(SaveLoadTest, AnUnreadableDocumentIsKeptInAFileAndReported) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // Deep enough to overflow the stack of a reader that recurses, and followed by another member.
    const std::string deep = R"({"progressVersion":1,"pad":)" + std::string(50000, '[') +
                             std::string(50000, ']') + R"(,"lastGameInfo":{},"episodes":[]})";
    // The first text is 42 bytes long and breaks off after a comma, so the problem lies at byte
    // 43, one past its end. In /episodes/1/id the index counts from zero and means the second
    // episode. The brackets of the deep text are balanced, so its depth is the reason for refusing
    // it.
    const std::vector<Case> cases{
        {R"({"progressVersion":1,"episodes":[{"id":1},)", "not valid JSON at line 1, column 43, byte 43"},
        {R"({"progressVersion":1,"lastGameInfo":{},"episodes":[{"id":1},{"id":"two"}]})",
         "/episodes/1/id: expected an integer"},
        // Not the shape of a progress: loading it as an empty one would let the next save erase it.
        {"{}", "/progressVersion: missing required member"},
        {R"({"pad":"x"})", "/progressVersion: missing required member"},
        {R"({"progressVersion":1,"lastGameInfo":{"areaId":2,"areaId":3},"episodes":[]})",
         "/lastGameInfo/areaId: duplicate member \"areaId\""},
        {deep, "nested deeper than 64 levels of objects and arrays (in /pad/0/0/0"},
    };
    std::vector<std::filesystem::path> known;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Entries of the case before would otherwise add to the count of exactly one error.
        _sink->Clear();
        _store.SetString("Progress", cases[i].text);

        EXPECT_EQ(_service.LoadProgress(), nullptr) << i;

        // Each text has a file of its own.
        std::vector<std::filesystem::path> added;
        // Files from earlier cases stay in the folder, so the new one is found by leaving out
        // those already known.
        for (const auto& file : UnreadableFiles()) {
            if (std::find(known.begin(), known.end(), file) == known.end()) added.push_back(file);
        }
        ASSERT_EQ(added.size(), 1u) << i;
        known.push_back(added[0]);
        EXPECT_EQ(Read(added[0]), cases[i].text) << added[0];
        const auto errors = _sink->Find(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << i;
        EXPECT_THAT(errors[0].message, AllOf(HasSubstr("'Progress'"), HasSubstr(cases[i].problem),
                                             HasSubstr(added[0].string())));
        // The limit holds for the deep text too, whose 100000 brackets must spill neither into the
        // message nor into the path it names.
        EXPECT_LT(errors[0].message.size(), 1500u) << i;
        EXPECT_EQ(_store.GetString("Progress"), cases[i].text) << "the stored text stays until the next save";
    }
}

TEST_F(SaveLoadTest, TheSameUnreadableDocumentIsKeptOnlyOnce) {
    _store.SetString("Progress", "[1,");
    ASSERT_EQ(_service.LoadProgress(), nullptr);
    const auto files = UnreadableFiles();
    ASSERT_EQ(files.size(), 1u);

    // Later boots meet the same text again.
    for (int boot = 0; boot < 3; ++boot) {
        _sink->Clear();
        // A new service remembers nothing of the first load, so it can only know the text by the
        // file already in the folder.
        SaveLoadToPreferencesService later(_holder, _processor, _store, _assets, _settings, _log);
        EXPECT_EQ(later.LoadProgress(), nullptr);
        // Exactly one error per boot: the problem is still reported, but it points to the existing
        // file.
        EXPECT_THAT(
            _sink->Find(engine::LogLevel::Error),
            ElementsAre(testing::Field(&engine::LogEntry::message,
                                       AllOf(HasSubstr("kept before"), HasSubstr(files[0].string())))));
    }
    EXPECT_EQ(UnreadableFiles(), files);
}

TEST_F(SaveLoadTest, HugeDocumentsAreRefusedOrCutShortInTheLog) {
    // Above the limit: not parsed at all, kept once, the store value left as it is.
    const std::string huge = R"({"progressVersion":")" +
                             std::string(SaveLoadToPreferencesService::MaxDocumentBytes, 'x') + R"("})";
    // Below it, unreadable, with one token as long as the document.
    const std::string unterminated = R"({"progressVersion":")" + std::string(1 << 20, 'y');
    // The huge text has 20 bytes before the filler and 2 after it, so it is 22 bytes over the
    // limit of 16777216. The other has 1048596 bytes and is well below it. Pointers avoid copying
    // the texts and let the check below tell which one it has.
    for (const std::string* text : {&huge, &unterminated}) {
        _sink->Clear();
        _store.SetString("Progress", *text);

        // Two loads of each text give two errors but only one file, which makes two files after
        // four loads.
        EXPECT_EQ(_service.LoadProgress(), nullptr);
        EXPECT_EQ(_service.LoadProgress(), nullptr);

        const auto errors = _sink->Find(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 2u);
        for (const auto& error : errors) EXPECT_LT(error.message.size(), 1500u);
        if (text == &huge) {
            EXPECT_THAT(errors[0].message, HasSubstr("more than the 16777216 a progress document may have"));
        }
        EXPECT_EQ(_store.GetString("Progress").size(), text->size());
    }
    const auto files = UnreadableFiles();
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::uintmax_t> sizes;
    sizes.reserve(files.size());
    for (const auto& file : files) sizes.push_back(std::filesystem::file_size(file));
    // The sizes show that the files hold the whole texts although the log messages are cut short.
    EXPECT_THAT(sizes, testing::UnorderedElementsAre(huge.size(), unterminated.size()));
}

TEST_F(SaveLoadTest, AReferenceThatNoLongerLoadsTakesTheAuthoredOneAndKeepsTheProgress) {
    PlayerProgress& live = *_holder.Progress();
    live.lastGameInfo = {2, 2, 1};
    live.CompleteCurrentArea(_store);
    _service.SaveProgress();
    std::string text = _store.GetString("Progress");
    // A content update renamed episode 2's face clips; episode 1 has been dropped from the content.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"episodes/ep2/face.json", "episodes/ep2/old-face.json"},
          {R"("id":1,"completed")", R"("id":7,"completed")"},
          {"episodes/ep1/face.json", "episodes/ep1/gone.json"}}) {
        // Replaces the first match only. In the saved text "completed" directly follows "id" in an
        // episode but not in a chapter or a point, so the second pair renames episode 1 to 7 and
        // nothing else.
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    _store.SetString("Progress", text);

    const auto loaded = _service.LoadProgress();

    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetEpisodeById(2).chapters[0].points[0].completed);
    EXPECT_EQ(loaded->GetEpisodeById(2).chapters[0].completedAreasCount, 1);
    // The authored reference is looked up by episode id. By position, the episode now called 7
    // would get the face of episode 1 instead of none.
    EXPECT_EQ(loaded->GetEpisodeById(2).faceVideos.Get(),
              _assets.Load<FaceVideoAsset>("episodes/ep2/face.json"));
    EXPECT_FALSE(loaded->GetEpisodeById(7).faceVideos.IsSet());
    const auto warnings = _sink->Find(engine::LogLevel::Warning);
    // One warning for each lost reference, in document order. A lost reference does not make the
    // document unreadable, so there is no error and no kept file.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0].message,
                AllOf(HasSubstr("/episodes/0/faceVideos"), HasSubstr("episodes/ep1/gone.json"),
                      HasSubstr("names none there")));
    EXPECT_THAT(warnings[1].message,
                AllOf(HasSubstr("/episodes/1/faceVideos"), HasSubstr("episodes/ep2/old-face.json"),
                      HasSubstr("the authored 'episodes/ep2/face.json' of episode 2 is taken instead")));
    EXPECT_TRUE(_sink->Find(engine::LogLevel::Error).empty());
    EXPECT_TRUE(UnreadableFiles().empty());
}

TEST_F(SaveLoadTest, AnUnreadableDocumentInAnInMemoryStoreIsOnlyReported) {
    // A store with an empty path lives in memory and has no folder to keep the text in, so the log
    // entry is all that is left of the problem.
    engine::PreferenceStore memory({}, _log);
    SaveLoadToPreferencesService service(_holder, _processor, memory, _assets, _settings, _log);
    memory.SetString("Progress", R"({"progressVersion":1,)");

    EXPECT_EQ(service.LoadProgress(), nullptr);

    EXPECT_THAT(_sink->Find(engine::LogLevel::Error),
                ElementsAre(testing::Field(&engine::LogEntry::message,
                                           AllOf(HasSubstr("not valid JSON"), HasSubstr("in memory")))));
    EXPECT_TRUE(UnreadableFiles().empty());
}

}  // namespace
}  // namespace game
