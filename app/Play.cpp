/*
 * Plays video files side by side and reports how the playback went. PlayFiles checks the options,
 * builds an application with an empty scene, gives each file a column with a surface and a player,
 * runs the frames and then copies the players' figures into a PlayReport. The copying happens
 * while the application is still alive, because the players go away with it. RunPlay wraps this as
 * a command: it prints the report and turns the outcome into an exit code.
 */
#include "app/Play.h"

#include <chrono>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/VideoSurface.h"

namespace reelplay {

namespace {

// The usage text and the error message spell this limit out in words, so a change here has to be
// made there too.
constexpr std::size_t MaxFiles = 4;

const char* PlayUsage() {
    return "usage: reelplay play FILE [FILE...] [--content DIR] [--window WxH] [--headless --frames N] "
           "[--fixed-dt S]\n"
           "       up to four files, relative to DIR/StreamingAssets or absolute, side by side and looping\n";
}

// Throws std::invalid_argument, which RunPlay answers with the usage text and code 2. It runs
// before the application is built, so bad options open no window. A headless run with --frames 0
// passes.
void Check(const Options& options) {
    if (options.arguments.empty() || options.arguments.size() > MaxFiles)
        throw std::invalid_argument("play takes one to four video files, not " +
                                    std::to_string(options.arguments.size()));
    if (options.headless && options.frames < 0)
        throw std::invalid_argument("play --headless needs --frames N (the videos loop for ever)");
}

}  // namespace

PlayReport PlayFiles(const Options& options) {
    Check(options);
    engine::ApplicationConfig config = engine::ApplicationConfig::For(options.contentDir, options.headless);
    // Has to be done before the config is moved into the application.
    if (!options.logFile.empty())
        config.engine.logSinks.push_back(std::make_shared<engine::FileLogSink>(options.logFile.string()));
    config.runtime.platform.windowWidth = options.windowWidth;
    config.runtime.platform.windowHeight = options.windowHeight;
    config.runtime.platform.title = "Reelplay preview";
    config.runtime.screenshotDir = options.screenshotDir;
    engine::Application application(std::move(config));
    engine::Engine& engine = application.GetEngine();
    engine::Runtime& runtime = application.GetRuntime();

    // The setup is empty because the objects are added below, through the scene that LoadScene
    // returns.
    engine.Scenes().Register("Play", [](engine::Scene&) {});
    engine::Scene& scene = engine.Scenes().LoadScene("Play");
    std::vector<engine::StreamingPlayer*> players;
    // At least 1, since Check refuses an empty list, so the divisions below are sound. A float,
    // because integer division would put the anchors at 0 or 1.
    const auto count = static_cast<float>(options.arguments.size());
    for (std::size_t i = 0; i < options.arguments.size(); ++i) {
        engine::GameObject& column = scene.CreateObject("Video " + std::to_string(i + 1));
        // Equal columns across the canvas, each picture fitted into its own.
        column.Rect().anchorMin = {static_cast<float>(i) / count, 0};
        // With three files the second column runs from 1/3 to 2/3 of the width, and its right edge
        // is the third one's left edge.
        column.Rect().anchorMax = {static_cast<float>(i + 1) / count, 1};
        // No size beyond what the anchors span.
        column.Rect().sizeDelta = {0, 0};
        auto& surface = column.AddComponent<engine::VideoSurface>();
        auto& player = column.AddComponent<engine::StreamingPlayer>();
        player.SetTargetSurface(&surface);
        player.SetLooping(true);
        player.OpenMedia(options.arguments[i], true);
        // Kept in the order of the arguments; the report loop below pairs the two lists by index.
        players.push_back(&player);
    }

    PlayReport report;
    // Started after the players are set up, so the time covers the frames and not the building of
    // the scene. A steady clock is not disturbed when the system's time is changed.
    const auto start = std::chrono::steady_clock::now();
    if (options.headless) {
        // Steps the frames back to back, with no wait of its own between them, each moving time on
        // by fixedDeltaTime. A quit request ends the loop early, and report.frames counts the
        // steps really made.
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

    for (std::size_t i = 0; i < players.size(); ++i) {
        const engine::MediaPlayback& playback = players[i]->Playback();
        PlayedFile file;
        file.path = options.arguments[i];
        file.framesShown = playback.Stats().framesShown;
        file.framesLate = playback.Stats().framesLate;
        file.decodeSeconds = playback.Stats().decodeSeconds;
        file.uploadSeconds = playback.Stats().uploadSeconds;
        // Failed is tested first because its own error text says more than "not ready". A file
        // still not prepared when the frames run out is an error as well, so a very short run can
        // report one.
        if (playback.GetPhase() == engine::MediaPlayback::Phase::Failed)
            file.error = playback.ErrorText();
        else if (!playback.IsPrepared())
            file.error = "not ready after " + std::to_string(report.frames) + " frames";
        report.files.push_back(std::move(file));
    }
    return report;
}

// Returns 0 when every file played, 1 when at least one has an error and 2 for bad arguments.
// Exceptions other than std::invalid_argument pass on to the caller.
int RunPlay(const Options& options, std::ostream& out, std::ostream& err) {
    PlayReport report;
    try {
        report = PlayFiles(options);
    } catch (const std::invalid_argument& e) {
        err << "reelplay: " << e.what() << "\n" << PlayUsage();
        return 2;
    }
    bool failed = false;
    // With std::fixed, setprecision counts the digits after the point: 3 for seconds and 1 for the
    // frame rate.
    out << std::fixed;
    for (const PlayedFile& file : report.files) {
        out << file.path << ": " << file.framesShown << " frames shown, " << file.framesLate
            << " not ready when due, decode " << std::setprecision(3) << file.decodeSeconds << " s";
        if (!file.error.empty()) {
            out << " (failed: " << file.error << ")";
            // Remembered instead of returned at once, so the remaining files and the total are
            // still printed.
            failed = true;
        }
        out << "\n";
    }
    out << report.frames << " frames in " << std::setprecision(3) << report.wallSeconds
        << " s: " << std::setprecision(1) << report.FramesPerSecond() << " frames per second\n";
    return failed ? 1 : 0;
}

}  // namespace reelplay
