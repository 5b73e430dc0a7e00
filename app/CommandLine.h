#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Help.h"

namespace reelplay {

// Bounds of --window: smaller is unusable, and larger would need a gigabyte for the offscreen picture.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;

struct Options {
    std::string command;                 // empty: run the game
    std::vector<std::string> arguments;  // the command's own arguments
    std::filesystem::path contentDir;    // empty: looked up by LookUpContent
    std::filesystem::path dataDir;       // resolved by DefaultDataDir when not given
    bool headless = false;
    bool watch = false;      // reload the content when a file under it changes
    bool pretty = false;     // prefs dump: the progress document indented
    bool yes = false;        // prefs reset: no question asked
    bool listMedia = false;  // check-content: list the media the content names
    int windowWidth = 540;
    int windowHeight = 960;
    float fixedDeltaTime = 1.0f / 60.0f;
    std::int64_t frames = -1;
    std::filesystem::path script;  // empty: no automation script
    std::filesystem::path screenshotDir = "screenshots";
    std::filesystem::path logFile;
    std::filesystem::path frameLogFile;  // empty: no frame-time trace
    std::string gameScene;               // empty: the gameplay scene the settings name
    std::filesystem::path patternsFile;  // gesture commands: empty for the content's own
    std::optional<float> threshold;      // gesture-check: empty for the drawing surface's default
    std::size_t perLabel = 8;            // gesture-learn: samples to pick for each pattern
    std::filesystem::path recordFile;    // empty: no recording
    int recordWidth = 0;                 // 0: the window's size
    int recordHeight = 0;
    // import-clip and find-loop.
    std::string role;                 // empty: the command's default
    std::optional<double> from;       // --from S
    std::optional<double> to;         // --to S
    std::filesystem::path writeFile;  // find-loop --write
    std::filesystem::path smileFile;  // find-loop --smile
    std::filesystem::path writeSmileFile;
    std::optional<double> minSeconds;  // find-loop --min-seconds
};

// Throws std::invalid_argument naming the option and what is wrong with it.
Options ParseCommandLine(const std::vector<std::string>& args);

// $XDG_DATA_HOME/reelplay, else ~/.local/share/reelplay.
std::filesystem::path DefaultDataDir();
// Why the default data folder is the working folder's .reelplay (neither XDG_DATA_HOME nor HOME is set),
// naming it and --data-dir; nullopt when the environment gives the folder.
std::optional<std::string> DataDirFallbackNotice();

}  // namespace reelplay
