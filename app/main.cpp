#include <SDL_keycode.h>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/ContentLookup.h"
#include "app/FootageTools.h"
#include "app/GestureCheck.h"
#include "app/GestureLearn.h"
#include "app/GestureRecord.h"
#include "app/Play.h"
#include "app/PrefsDump.h"
#include "app/PrefsReset.h"
#include "app/SignalWatch.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptError.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreLock.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLog.h"
#include "engine/views/ViewManager.h"
#include "game/Content/ClipAdvice.h"
#include "game/Content/ContentChecker.h"
#include "game/Scenes/ContentReloader.h"
#include "game/Scenes/GameLauncher.h"
#include "game/Scenes/ProblemScreen.h"
#include "game/UI/BackKey.h"

namespace {

std::filesystem::path DataDir(const reelplay::Options& options) {
    return options.dataDir.empty() ? reelplay::DefaultDataDir() : options.dataDir;
}

// Checks the content and starts the game; false when it cannot start, the problem screen then showing
// why. Of the media, only the files whose size or write time changed since the last good start (kept in
// the data folder) are decoded; `stamps` ends as what this start found playable.
bool StartGame(engine::Engine& engine, game::GameLauncher& launcher, const reelplay::ContentLookup& content,
               const std::filesystem::path& dataDir, game::MediaStamps& stamps) {
    const std::filesystem::path stampFile = dataDir / game::MediaStamps::FileName;
    if (content.Found()) stamps = game::MediaStamps::Load(stampFile, content.folder);
    const std::vector<std::string> problems =
        content.Found() ? game::DescribedStartProblems(content.folder, stamps) : content.Problems();
    if (problems.empty()) {
        // Without the record the next start only decodes everything again.
        if (std::string error; !stamps.Save(stampFile, content.folder, error))
            engine.GetLog().Warning("What the content check found is not kept: " + error);
    }
    if (!problems.empty()) {
        for (const std::string& problem : problems) engine.GetLog().Error("Content problem: " + problem);
        game::ShowProblemScreen(engine, "The content has problems", problems);
        return false;
    }
    try {
        launcher.Start();
    } catch (const std::exception& e) {
        engine.GetLog().Error(std::string("The game cannot start: ") + e.what());
        game::ShowProblemScreen(engine, "The game cannot start", {e.what()});
        return false;
    }
    return true;
}

// F5 (and --watch) read the content again and rebuild the scene the player is in.
game::ContentReloader& AddReloader(engine::Runtime& runtime, game::GameLauncher& launcher, bool watch) {
    engine::Engine& engine = runtime.GetEngine();
    auto& reloader =
        engine.ProjectScene().CreateObject("ContentReloader").AddComponent<game::ContentReloader>();
    reloader.SetLauncher(launcher);
    reloader.watch = watch;
    reloader.forgetMedia = [&runtime] { runtime.GetRenderer().ClearPictureCache(); };
    runtime.GetPlatform().KeyDown().Add([&reloader](std::int32_t key) {
        if (key == SDLK_F5) reloader.Reload();
    });
    return reloader;
}

engine::ScriptResult RunScript(const engine::Script& script, const reelplay::Options& options,
                               engine::Application& application, game::GameLauncher& launcher,
                               game::ContentReloader* reloader, reelplay::SignalWatch& signals) {
    engine::Engine& engine = application.GetEngine();
    engine::ScriptRunner runner(application.GetRuntime(), {options.fixedDeltaTime, options.frames});
    runner.stateQuery = [&launcher] { return launcher.CurrentStateName(); };
    runner.musicQuery = [&launcher] { return launcher.CurrentMusicName(); };
    runner.interruptionQuery = [&signals] { return signals.Describe(); };
    if (reloader != nullptr) runner.reloadHook = [reloader] { reloader->Reload(); };
    runner.viewQuery = [&engine](const std::string& category,
                                 const std::string& view) -> std::optional<bool> {
        engine::ViewManager* views = engine::ViewManager::Find(engine);
        if (views == nullptr || views->GetView(category, view) == nullptr) return std::nullopt;
        return views->IsVisible(category, view);
    };
    return runner.Run(script);
}

// --record: the recording's part of the run's config.
void ConfigureRecording(const reelplay::Options& options, engine::ApplicationConfig& config) {
    if (options.recordFile.empty()) return;
    engine::RecordingConfig recording;
    recording.file = options.recordFile;
    recording.width = options.recordWidth;
    recording.height = options.recordHeight;
    recording.framesPerSecond = options.headless ? 1.0 / options.fixedDeltaTime : 60.0;
    config.RecordTo(std::move(recording));
}

// A run whose recording could not be completed failed, whatever else it did (the error is logged).
int WithRecording(engine::Application& application, int exitCode) {
    return application.FinishRecording() ? exitCode : std::max(exitCode, 1);
}

// A run that ends with changes the store could not write (a full disk) has lost them: it says so, and
// failed, whatever else it did.
int WithSavedStore(engine::Engine& engine, int exitCode) {
    engine::PreferenceStore& store = engine.Prefs();
    if (store.Flush() || !store.HasPendingChanges()) return exitCode;
    const auto& failure = store.LastFlushFailure();
    const std::size_t count = store.PendingChangeCount();
    engine.GetLog().Error("the game ends with " + std::to_string(count) + " change" +
                          (count == 1 ? "" : "s") + " it could not save to '" + store.File().string() + "'" +
                          (failure && failure->diskFull ? " (the disk is full)" : "") + ": they are lost");
    return std::max(exitCode, 1);
}

void ConfigureWindow(const reelplay::Options& options, engine::PlatformConfig& platform) {
    platform.windowWidth = options.windowWidth;
    platform.windowHeight = options.windowHeight;
    if (!options.headless) platform.iconFile = reelplay::FindWindowIcon();
}

// Loads the script and takes the data folder, before anything opens; false, after logging why to stderr
// and the --log file (the engine's own log does not exist yet), when the run cannot go on.
bool PrepareRun(const reelplay::Options& options, const engine::ApplicationConfig& config,
                std::optional<engine::Script>& script, std::optional<engine::StoreLock>& storeLock) {
    try {
        if (!options.script.empty()) script = engine::Script::Load(options.script);
        storeLock.emplace(config.engine.dataDir);
        return true;
    } catch (const std::exception& e) {
        engine::Log log;
        log.AddSink(std::make_shared<engine::StreamLogSink>(stderr));
        for (const auto& sink : config.engine.logSinks) log.AddSink(sink);
        log.Error(e.what());
        return false;
    }
}

int RunGame(const reelplay::Options& options, const reelplay::ContentLookup& content) {
    engine::ApplicationConfig config = engine::ApplicationConfig::For(options.contentDir, options.headless);
    config.engine.dataDir = DataDir(options);
    // A log file that cannot be opened stops the run before anything happens: a run whose log was
    // asked for and then lost would be worse than none.
    if (!options.logFile.empty())
        config.engine.logSinks.push_back(std::make_shared<engine::FileLogSink>(options.logFile.string()));
    ConfigureWindow(options, config.runtime.platform);
    config.runtime.screenshotDir = options.screenshotDir;
    ConfigureRecording(options, config);

    // The whole script is read before the store, window and sound open, so a bad line fails first; and
    // the data folder is held for this run (one running game a folder) until it ends.
    std::optional<engine::Script> script;
    std::optional<engine::StoreLock> storeLock;
    if (!PrepareRun(options, config, script, storeLock)) return 1;

    // Made before the runtime starts SDL, which then leaves SIGINT and SIGTERM to it.
    reelplay::SignalWatch signals;
    engine::Application application(std::move(config));
    engine::Engine& engine = application.GetEngine();
    engine::Runtime& runtime = application.GetRuntime();
    if (options.dataDir.empty())
        if (const std::optional<std::string> notice = reelplay::DataDirFallbackNotice())
            engine.GetLog().Warning(*notice);
    // Made before the game starts, so that the trace names what the start did.
    std::optional<engine::FrameLog> frameLog;
    if (!options.frameLogFile.empty()) frameLog.emplace(engine, options.frameLogFile);
    engine.InputStep().Add([&engine, &signals] {
        if (signals.Received() != 0) engine.Quit();
    });
    // The phone's back key: the top-most view's back button.
    runtime.GetPlatform().KeyDown().Add([&engine, &runtime](std::int32_t key) {
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) game::BackKey::PressIn(engine, runtime.Events());
    });

    // Bad content is shown on screen and in the log rather than failing in the middle of play. The
    // start decodes only the media that changed since the last good start: decoding every one, as
    // `check-content` does, would hold up each start by about half a second.
    game::GameLauncher launcher(engine, options.contentDir);
    launcher.SetGameSceneOverride(options.gameScene);
    game::MediaStamps stamps;
    const bool cannotStart = !StartGame(engine, launcher, content, DataDir(options), stamps);
    game::ContentReloader* reloader = cannotStart ? nullptr : &AddReloader(runtime, launcher, options.watch);
    if (reloader != nullptr) reloader->SetMediaStamps(std::move(stamps));
    // A run that only showed why the game cannot start did not succeed, whatever it was asked to do.
    auto exitCode = [&engine, cannotStart](bool ok) {
        if (ok && cannotStart) engine.GetLog().Error("The run showed the problem screen: exit code 1");
        return ok && !cannotStart ? 0 : 1;
    };

    if (script) {
        const engine::ScriptResult result =
            RunScript(*script, options, application, launcher, reloader, signals);
        if (signals.Received() != 0) return signals.ExitCode();  // the runner has named the line
        const int code = WithSavedStore(engine, WithRecording(application, exitCode(result.ok)));
        if (code == 0)
            engine.GetLog().Info("script " + script->Source() + " done after " +
                                 std::to_string(result.frames) + " frames");
        return code;
    }

    engine::RunOptions run;
    run.fixedDeltaTime = options.fixedDeltaTime;
    run.frames = options.frames;
    std::int64_t frames = runtime.Run(run);
    if (const std::optional<std::string> why = signals.Describe()) {
        // Stopping is what the signal asks for: worth a line, not an error.
        engine.GetLog().Info("the run was " + *why + " after " + std::to_string(frames) + " frames");
        return signals.ExitCode();
    }
    engine.GetLog().Info("stopped after " + std::to_string(frames) + " frames");
    return WithSavedStore(engine, WithRecording(application, exitCode(true)));
}

int RunCheckContent(const reelplay::ContentLookup& content, bool listMedia) {
    if (!content.Found()) {
        for (const std::string& problem : content.Problems()) std::cout << problem << '\n';
        std::cerr << "no content folder in the " << content.looked.size()
                  << " places looked; --content DIR names one\n";
        return 1;
    }
    const std::filesystem::path& folder = content.folder;
    const game::AdvisedCheck checked = game::CheckContentWithAdvice(folder);
    const std::vector<game::ContentProblem>& problems = checked.problems;
    for (const game::ContentProblem& problem : problems) std::cout << game::Describe(problem) << '\n';
    if (problems.empty() && listMedia) {
        for (const std::string& file : checked.namedMedia) std::cout << file << '\n';
        return 0;
    }
    // Warnings do not fail the check: the clips play, only at a cost or with a visible wrap.
    for (const game::ContentProblem& warning : checked.warnings)
        std::cout << "warning: " << game::Describe(warning) << '\n';
    if (problems.empty()) {
        std::cout << "content at '" << folder.string() << "' has no problems\n";
        return 0;
    }
    std::cerr << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in '"
              << folder.string() << "'\n";
    return 1;
}

int RunPrefs(const reelplay::Options& options) {
    const std::string sub = options.arguments.size() == 1 ? options.arguments[0] : std::string();
    if (sub == "dump")
        return reelplay::DumpPreferences(DataDir(options), std::cout, std::cerr, options.pretty);
    if (sub == "reset")
        return reelplay::ResetPreferences(DataDir(options), !options.yes, std::cin, std::cout, std::cerr);
    std::string given;
    for (const auto& a : options.arguments) given += " " + a;
    std::fprintf(stderr, "reelplay: unknown prefs command 'prefs%s'\n%s", given.c_str(),
                 reelplay::Usage().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        reelplay::Options options =
            reelplay::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (options.command == "help") {
            std::fputs(reelplay::Help().c_str(), stdout);
            return 0;
        }
        if (options.command == "version") {
            std::printf("reelplay %.*s\n", static_cast<int>(reelplay::build::Version.size()),
                        reelplay::build::Version.data());
            return 0;
        }
        // Not found, the first place looked stands in, and what needs the content says where it looked.
        const reelplay::ContentLookup content = reelplay::LookUpContent(options.contentDir);
        if (content.Found() || !content.looked.empty())
            options.contentDir = content.Found() ? content.folder : content.looked.front();
        if (options.command == "prefs") return RunPrefs(options);
        if (options.command == "play") return reelplay::RunPlay(options, std::cout, std::cerr);
        if (options.command == "check-content") return RunCheckContent(content, options.listMedia);
        if (options.command == "gesture-check")
            return reelplay::RunGestureCheck(options, std::cout, std::cerr);
        if (options.command == "gesture-record") return reelplay::RunGestureRecord(options, std::cerr);
        if (options.command == "gesture-learn")
            return reelplay::RunGestureLearn(options, std::cout, std::cerr);
        if (options.command == "import-clip")
            return reelplay::RunImportClip(options, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
        if (options.command == "find-loop")
            return reelplay::RunFindLoop(options, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
        if (!options.command.empty()) {
            std::fprintf(stderr, "reelplay: unknown command '%s'\n%s", options.command.c_str(),
                         reelplay::Usage().c_str());
            return 2;
        }
        return RunGame(options, content);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "reelplay: %s\n%s", e.what(), reelplay::Usage().c_str());
        return 2;
    } catch (const engine::NoDisplay& e) {
        std::fprintf(
            stderr,
            "reelplay: %s.\n"
            "reelplay: start it from a desktop session, or run it without a window with --headless,\n"
            "          e.g. reelplay --headless --frames 600, or --headless --script FILE\n",
            e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reelplay: %s\n", e.what());
        return 1;
    }
}
