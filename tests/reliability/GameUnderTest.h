#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptResult.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "game/Scenes/GameLauncher.h"

namespace game {
class ContentReloader;
}

namespace reliability {

// How the game under test shows itself: headless on an offscreen output, or in a window on the display,
// and, with a file named, recorded there as `reelplay --record` records (in a window held to the clock,
// its sound what the device played).
struct GameDisplay {
    bool windowed = false;
    int width = 360;
    int height = 640;
    std::filesystem::path recordFile;
};

// The game composed as the command line composes a headless run (launcher, content reloader, Escape as
// the phone's back key, a script runner with the state and view queries), on a data folder of its own,
// with every log entry kept in memory for the checks.
class GameUnderTest {
public:
    // `gameScene` empty: the gameplay scene the settings name. Throws what the game's start throws.
    GameUnderTest(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                  const std::string& gameScene, const GameDisplay& display = {},
                  float frameSeconds = 1.0f / 60.0f);
    GameUnderTest(const GameUnderTest&) = delete;
    GameUnderTest& operator=(const GameUnderTest&) = delete;
    ~GameUnderTest();

    // Parses and plays script lines; a bad line or a failed expectation is the result's failure.
    engine::ScriptResult Run(const std::string& lines, const std::string& source);

    engine::Engine& Engine() { return _application.GetEngine(); }
    engine::Runtime& Runtime() { return _application.GetRuntime(); }
    game::GameLauncher& Launcher() { return _launcher; }
    engine::MemoryLogSink& LogEntries() { return *_log; }
    const GameDisplay& Display() const { return _display; }
    // Asks the window system for a new window size, as a player dragging the window's edge would;
    // headless it throws std::logic_error (the offscreen output has one size).
    void ResizeWindow(int width, int height);
    // Completes the recording's file (see Application::FinishRecording); true without one.
    bool FinishRecording() { return _application.FinishRecording(); }
    // The active objects of the loaded scenes named `name`, or whose names start with it; a name A/B is
    // a B whose parent is named A.
    std::vector<engine::GameObject*> FindActive(std::string_view name, bool prefix = false);

private:
    static engine::ApplicationConfig Config(const std::filesystem::path& contentDir,
                                            const std::filesystem::path& dataDir, const GameDisplay& display,
                                            const std::shared_ptr<engine::MemoryLogSink>& log);

    GameDisplay _display;
    std::shared_ptr<engine::MemoryLogSink> _log = std::make_shared<engine::MemoryLogSink>();
    engine::Application _application;
    game::GameLauncher _launcher;
    game::ContentReloader* _reloader = nullptr;
    engine::ScriptRunner _runner;
};

}  // namespace reliability
