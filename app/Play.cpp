/*
 * Plays one to four video files side by side and measures how well they kept up. RunPlay wraps
 * PlayFiles, which builds an application with one scene, gives each file a video object and a
 * label object, drives the frames, and then reads the players' statistics into a PlayReport. The
 * grid is laid out first for an assumed portrait shape, then at most once more by the PlayLayout
 * component when the clips' real shapes are known. Tiles and players are plain pointers into the
 * scene, so the results are read while the application is still alive.
 */
#include "app/Play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/text/Text.h"
#include "engine/ui/VideoSurface.h"

namespace reelplay {

namespace {

constexpr std::size_t MaxFiles = 4;

const char* PlayUsage() {
    return "usage: reelplay play FILE [FILE...] [--content DIR] [--window WxH] [--headless --frames N] "
           "[--fixed-dt S]\n"
           "       up to four files, relative to DIR/StreamingAssets or absolute, looping in a labelled "
           "grid\n";
}

// Called before the application is built, so wrong arguments fail before a window opens. RunPlay
// turns the exception into the usage text and exit code 2.
void Check(const Options& options) {
    if (options.arguments.empty() || options.arguments.size() > MaxFiles)
        throw std::invalid_argument("play takes one to four video files, not " +
                                    std::to_string(options.arguments.size()));
    // A negative count means no limit; 0 passes and gives a run without frames.
    if (options.headless && options.frames < 0)
        throw std::invalid_argument("play --headless needs --frames N (the videos loop for ever)");
}

// The reference canvas the preview is laid out on, and each tile's label strip.
constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;
constexpr float kLabelHeight = 64;
constexpr float kLabelFontSize = 34;
// Until the clips say their shape they are taken to be portrait, as the game's are.
constexpr float kPortraitAspect = 9.0f / 16.0f;

// One file's objects in the scene, which are referred to and not owned. PlayFiles fills in all
// three pointers before it stores a tile; LayOut and PlayLayout use them without a null test.
struct Tile {
    engine::GameObject* video = nullptr;
    engine::GameObject* label = nullptr;
    engine::StreamingPlayer* player = nullptr;
};

// Both anchors and the pivot sit in the same corner, so x, y, width and height are plain canvas
// units measured from there.
void PlaceAt(engine::GameObject& object, float x, float y, float width, float height) {
    engine::RectTransform& rect = object.Rect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {x, y};
    rect.sizeDelta = {width, height};
}

// Fills the grid row by row. Four portrait clips get 2 x 2 tiles of 540 x 960: tile 3 lies at x
// 540, y 960, with a picture of 540 x 896 and its label at y 1856.
void LayOut(std::vector<Tile>& tiles, float aspect) {
    const PlayGrid grid = ChoosePlayGrid(tiles.size(), kCanvasWidth, kCanvasHeight, aspect, kLabelHeight);
    const float width = kCanvasWidth / static_cast<float>(grid.columns);
    const float height = kCanvasHeight / static_cast<float>(grid.rows);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const float x = width * static_cast<float>(i % grid.columns);
        const std::size_t row = i / grid.columns;
        const float y = height * static_cast<float>(row);
        PlaceAt(*tiles[i].video, x, y, width, height - kLabelHeight);
        PlaceAt(*tiles[i].label, x, y + height - kLabelHeight, width, kLabelHeight);
    }
}

// Lays the grid out again once every clip has said its shape (or failed), for the shape they share on
// average; clips of another shape than portrait then get the grid that suits them.
class PlayLayout : public engine::Component {
public:
    // Must be filled before the first Update: with an empty list, that call would set _done and
    // the grid would never be laid out again.
    std::vector<Tile> tiles;

    // Waits, frame by frame, until no clip is still undecided, then acts once. One 16:9 and one
    // 9:16 clip average to about 1.17. When every clip has failed, the first layout stays.
    void Update() override {
        if (_done) return;
        float aspects = 0;
        int known = 0;
        for (const Tile& tile : tiles) {
            const engine::MediaPlayback& playback = tile.player->Playback();
            // Tested before the clip's size, so a file that cannot be played does not hold up the
            // layout for the others.
            if (playback.GetPhase() == engine::MediaPlayback::Phase::Failed) continue;
            const engine::MediaInfo& info = playback.Info();
            if (!playback.IsPrepared() || info.DisplayWidth() <= 0 || info.DisplayHeight() <= 0) return;
            aspects += static_cast<float>(info.DisplayWidth()) / static_cast<float>(info.DisplayHeight());
            ++known;
        }
        _done = true;
        if (known > 0) LayOut(tiles, aspects / static_cast<float>(known));
    }

private:
    bool _done = false;
};

}  // namespace

// Tries each column count from 1 to `count` and keeps the one with the widest picture. For four
// 9:16 clips on 1080 x 1920 with 64 for the label, 1 to 4 columns show widths of 234, 504, 360 and
// 270, so 2 x 2 wins.
PlayGrid ChoosePlayGrid(std::size_t count, float width, float height, float aspect, float labelHeight) {
    // Zero is treated as one, so the loop runs and no division by zero columns can occur.
    count = std::max<std::size_t>(count, 1);
    PlayGrid best;
    // Below any real width, so the first grid is taken even when the labels leave no height for
    // pictures.
    float bestShown = -1;
    std::size_t bestEmpty = 0;
    for (std::size_t columns = 1; columns <= count; ++columns) {
        // Rounded up: 3 tiles in 2 columns need (3 + 2 - 1) / 2 = 2 rows, which leaves one tile
        // empty.
        const std::size_t rows = (count + columns - 1) / columns;
        const float tileWidth = width / static_cast<float>(columns);
        const float pictureHeight = std::max(0.0f, height / static_cast<float>(rows) - labelHeight);
        // The picture's width as shown: it fits the tile both ways.
        const float shown = std::min(tileWidth, pictureHeight * aspect);
        const std::size_t empty = columns * rows - count;
        // Widths within half a unit count as equal, so rounding does not decide between grids; the
        // number of empty tiles does.
        const bool larger = shown > bestShown + 0.5f;
        const bool asLarge = shown > bestShown - 0.5f;
        if (larger || (asLarge && empty < bestEmpty)) {
            best = {columns, rows};
            bestShown = shown;
            bestEmpty = empty;
        }
    }
    return best;
}

std::string PlayLabel(const std::string& path) {
    const std::filesystem::path file(path);
    return file.is_absolute() ? file.filename().string() : path;
}

PlayReport PlayFiles(const Options& options) {
    Check(options);
    engine::ApplicationConfig config = engine::ApplicationConfig::For(options.contentDir, options.headless);
    if (!options.logFile.empty())
        config.engine.logSinks.push_back(std::make_shared<engine::FileLogSink>(options.logFile.string()));
    config.runtime.platform.windowWidth = options.windowWidth;
    config.runtime.platform.windowHeight = options.windowHeight;
    config.runtime.platform.title = "Reelplay preview";
    config.runtime.screenshotDir = options.screenshotDir;
    engine::Application application(std::move(config));
    engine::Engine& engine = application.GetEngine();
    engine::Runtime& runtime = application.GetRuntime();

    // The scene's own builder does nothing, because its objects are created below through the
    // reference LoadScene returns.
    engine.Scenes().Register("Play", [](engine::Scene&) {});
    engine::Scene& scene = engine.Scenes().LoadScene("Play");
    std::vector<engine::StreamingPlayer*> players;
    auto& layout = scene.CreateObject("Grid").AddComponent<PlayLayout>();
    for (std::size_t i = 0; i < options.arguments.size(); ++i) {
        Tile tile;
        tile.video = &scene.CreateObject("Video " + std::to_string(i + 1));
        auto& surface = tile.video->AddComponent<engine::VideoSurface>();
        auto& player = tile.video->AddComponent<engine::StreamingPlayer>();
        player.SetTargetSurface(&surface);
        player.SetLooping(true);
        player.OpenMedia(options.arguments[i], true);
        tile.player = &player;
        tile.label = &scene.CreateObject("Label " + std::to_string(i + 1));
        auto& label = tile.label->AddComponent<engine::Text>(PlayLabel(options.arguments[i]), kLabelFontSize);
        label.color = engine::Color::White();
        label.alignment = engine::TextAlignment::MiddleCenter;
        layout.tiles.push_back(tile);
        players.push_back(&player);
    }
    // Gives the tiles a place for the frames that pass before the clips' shapes are known.
    LayOut(layout.tiles, kPortraitAspect);

    PlayReport report;
    // Started after the engine is up and the files are opened, so the frame rate leaves out
    // start-up but includes frames spent waiting for clips to become ready.
    const auto start = std::chrono::steady_clock::now();
    if (options.headless) {
        // A quit request ends the run early, so the frames are counted as they are stepped rather
        // than taken from the options.
        for (std::int64_t frame = 0; frame < options.frames && !engine.QuitRequested(); ++frame) {
            runtime.Step(options.fixedDeltaTime);
            ++report.frames;
        }
    } else {
        engine::RunOptions run;
        run.fixedDeltaTime = options.fixedDeltaTime;
        run.frames = options.frames;
        report.frames = runtime.Run(run);
    }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Players and arguments share one order, as the loop above added one player for each argument.
    for (std::size_t i = 0; i < players.size(); ++i) {
        const engine::MediaPlayback& playback = players[i]->Playback();
        PlayedFile file;
        file.path = options.arguments[i];
        file.framesShown = playback.Stats().framesShown;
        file.framesLate = playback.Stats().framesLate;
        file.decodeSeconds = playback.Stats().decodeSeconds;
        file.uploadSeconds = playback.Stats().uploadSeconds;
        // A run can end before a clip is ready, for example with --frames 1. That is reported as
        // an error too, so a file that never got to play does not pass as played.
        if (playback.GetPhase() == engine::MediaPlayback::Phase::Failed)
            file.error = playback.ErrorText();
        else if (!playback.IsPrepared())
            file.error = "not ready after " + std::to_string(report.frames) + " frames";
        report.files.push_back(std::move(file));
    }
    return report;
}

// Only bad arguments are handled here; other exceptions pass to main, which prints them and
// returns 1. A file that failed still gets its line, and the remaining files are printed before
// the code is returned.
int RunPlay(const Options& options, std::ostream& out, std::ostream& err) {
    PlayReport report;
    try {
        report = PlayFiles(options);
    } catch (const std::invalid_argument& e) {
        err << "reelplay: " << e.what() << "\n" << PlayUsage();
        return 2;
    }
    bool failed = false;
    out << std::fixed;
    for (const PlayedFile& file : report.files) {
        out << file.path << ": " << file.framesShown << " frames shown, " << file.framesLate
            << " not ready when due, decode " << std::setprecision(3) << file.decodeSeconds << " s";
        if (!file.error.empty()) {
            out << " (failed: " << file.error << ")";
            failed = true;
        }
        out << "\n";
    }
    out << report.frames << " frames in " << std::setprecision(3) << report.wallSeconds
        << " s: " << std::setprecision(1) << report.FramesPerSecond() << " frames per second\n";
    return failed ? 1 : 0;
}

}  // namespace reelplay
