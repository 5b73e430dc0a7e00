// Cost of saving and loading the player's progress: episodes of 5 chapters of 8 points, each point
// with its own reward set of two items, every episode with a face asset; 4 episodes (about 57 kB),
// 70 (about 1 MB) and 280 (about 4 MB). Saving is asking the writers (none here), writing the
// document and storing it, in memory and to a store file (with its flush); loading is reading it back
// and binding the face assets (cached by the database after the first load, as in a run).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <benchmark/benchmark.h>

#include "engine/content/AssetDatabase.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DataStorage/DataExtensions.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/Services/PersistantProgress/PersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/ProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::test::TempFolder;

constexpr int Chapters = 5;
constexpr int Points = 8;

// The views are read only during the call, so temporaries such as std::to_string(c) can be passed
// straight in: they live until the caller's full expression ends.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts) joined += part;
    return joined;
}

// Builds the same episode for the same id, so runs compare. Reward sets are gathered on the
// episode, while a point carries only its set's number; the two are filled in the same loop to
// keep them matched.
std::shared_ptr<game::EpisodeData> MakeEpisode(int id) {
    const std::string ep = "ep" + std::to_string(id);
    auto episode = std::make_shared<game::EpisodeData>();
    episode->episodeTitle = "Episode " + std::to_string(id);
    episode->id = id;
    // Relative to the content root, and it must name the file that Setup writes: for id 2,
    // episodes/ep2/face.json.
    episode->faceVideos = engine::AssetRef<game::FaceVideoAsset>("episodes/" + ep + "/face.json");
    for (int p = 1; p <= Points; ++p) {
        const std::string area = std::to_string(p);
        episode->girlAreas.push_back({"Area " + area,
                                      p,
                                      Join({"video/", ep, "/idle", area, ".mp4"}),
                                      Join({"video/", ep, "/smile", area, ".mp4"}),
                                      Join({"video/", ep, "/final", area, ".mp4"}),
                                      {Join({"pictures/", ep, "/area", area, ".png"})},
                                      p % 2 == 0});
    }
    // Progress varies by chapter through c % 3: chapter 5 counts 2 completed areas and sets the
    // last field of points 1 and 2, while chapter 3 counts 0 and sets none. The count and the
    // flags must keep using the same expression to agree.
    for (int c = 1; c <= Chapters; ++c) {
        game::ChapterData chapter;
        chapter.id = c;
        chapter.backVideoPath = Join({"video/", ep, "/back", std::to_string(c), ".mp4"});
        chapter.completedAreasCount = c % 3;
        for (int p = 1; p <= Points; ++p) {
            // Chapter 2, point 3 gives 203. Numbers stay distinct within an episode while Points
            // is below 100, but every episode uses the same ones again.
            const int collection = 100 * c + p;
            // The first coordinate is exact in a float (37.5 to 300), the second is mostly not
            // (chapter 1 gives about 274.29), so the document holds both kinds of number.
            chapter.points.push_back({p,
                                      {37.5f * static_cast<float>(p), 1920.0f / 7.0f * static_cast<float>(c)},
                                      p,
                                      collection,
                                      p <= c % 3});
            const std::string item = std::to_string(collection);
            episode->collections.push_back({collection,
                                            {{1,
                                              game::CollectionItemType::Photo,
                                              {Join({"pictures/", ep, "/photo", item, ".png"})},
                                              Join({"gallery/", ep, "/photo", item, ".png"})},
                                             {2,
                                              game::CollectionItemType::Video,
                                              {Join({"pictures/", ep, "/video", item, ".png"})},
                                              Join({"gallery/", ep, "/video", item, ".mp4"})}}});
        }
        episode->chapters.push_back(std::move(chapter));
    }
    return episode;
}

// Content with the face assets, the services, and the live progress in the holder.
struct Setup {
    TempFolder content;
    engine::Log log;
    engine::PreferenceStore store;
    engine::AssetDatabase assets{content.Path(), log};
    game::PersistantProgressService holder;
    game::ProgressProcessor processor;
    game::MainSettings settings;
    game::SaveLoadToPreferencesService service{holder, processor, store, assets, settings, log};

    Setup(int episodes, bool onDisk) : store(onDisk ? content.Path() / "prefs.sqlite" : "", log) {
        auto progress = std::make_shared<game::PlayerProgress>();
        for (int id = 1; id <= episodes; ++id) {
            progress->episodes.push_back(MakeEpisode(id));
            const auto face = content.Path() / "episodes" / ("ep" + std::to_string(id)) / "face.json";
            std::filesystem::create_directories(face.parent_path());
            std::ofstream(face) << game::DataExtensions::ToJson(
                game::FaceVideoAsset{"face/idle.mp4", "face/light.mp4", "face/hard.mp4"});
        }
        holder.SetProgress(progress);
    }
};

// Arguments: episodes, and 1 for a store file.
void SaveProgress(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
    // A won point between saves, as in play: an unchanged document is not written again.
    int& completed = setup.holder.Progress()->episodes[0]->chapters[0].completedAreasCount;
    for (auto _ : state) {
        completed = (completed + 1) % Points;
        setup.service.SaveProgress();
    }
    state.counters["bytes"] = static_cast<double>(setup.store.GetString("Progress").size());
}
BENCHMARK(SaveProgress)->ArgsProduct({{4, 70, 280}, {0, 1}})->Unit(benchmark::kMillisecond);

// The document alone, written straight to text (as saves do) and through a tree, side by side.
void ProgressDocument(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), false);
    const game::PlayerProgress& progress = *setup.holder.Progress();
    const bool tree = state.range(1) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = tree ? engine::json::ToCompactText(engine::json::ToJson(progress))
                                      : game::DataExtensions::ToJson(progress);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(tree ? "through a tree" : "straight to text");
}
BENCHMARK(ProgressDocument)->ArgsProduct({{70, 280}, {0, 1}})->Unit(benchmark::kMillisecond);

void LoadProgress(benchmark::State& state) {
    Setup setup(4, false);
    setup.service.SaveProgress();
    if (setup.service.LoadProgress() == nullptr) throw std::runtime_error("the saved progress did not load");
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.service.LoadProgress());
    }
}
BENCHMARK(LoadProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
