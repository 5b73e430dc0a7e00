// The monkey: random input across every scene of the real game, headless on the shipped content and a
// fresh data folder, with the checks of GameChecks after every action. The run is split into segments,
// each a start of the game on the same data folder with the next gameplay scene, so every scene is
// played and each start reads what the last one stored. A failure prints the seed, the actions that
// lead to it (a script for `reelplay --headless --script`) and the command that replays them.
// --window plays in a window of that size on the display (resizing it now and then), --record records
// each start of the game as `reelplay --record` would and checks that the file is complete.
//
//   monkey [--seed N] [--actions K] [--segment N] [--content DIR] [--window WxH] [--record]

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "game/Scenes/GameScenes.h"
#include "tests/reliability/GameChecks.h"
#include "tests/reliability/GameUnderTest.h"
#include "tests/reliability/Monkey.h"
#include "tests/support/RecordingProbe.h"
#include "tests/support/TempFolder.h"

namespace {

struct Options {
    std::uint64_t seed = 1;
    std::int64_t actions = 2000;
    std::int64_t segment = 250;
    std::filesystem::path content = std::filesystem::path(REELPLAY_SOURCE_DIR) / "content";
    reliability::GameDisplay display;
    bool record = false;
};

constexpr const char* kUsage =
    "usage: monkey [--seed N] [--actions K] [--segment N] [--content DIR] [--window WxH] [--record]";

// The whole text must be used up, so "12x" fails because only two of its three characters are
// read. An overflowing number throws in stoll and is refused as well. For an empty text the used
// count equals the size, and it is the initial -1 that makes it fail.
std::int64_t Count(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    long long value = -1;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0)
        throw std::invalid_argument(option + " needs a whole number, not '" + text + "'");
    return value;
}

reliability::GameDisplay WindowDisplay(const std::string& text) {
    reliability::GameDisplay display;
    display.windowed = true;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> display.width >> x >> display.height) || x != 'x' || !in.eof() || display.width < 1 ||
        display.height < 1 || display.width > 4096 || display.height > 4096)
        throw std::invalid_argument("--window needs a size WxH of 1 to 4096 pixels a side, not '" + text +
                                    "'");
    return display;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--record") {
            options.record = true;
            continue;
        }
        if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--seed")
            options.seed = static_cast<std::uint64_t>(Count(option, value));
        else if (option == "--actions")
            options.actions = Count(option, value);
        else if (option == "--segment")
            options.segment = std::max<std::int64_t>(1, Count(option, value));
        else if (option == "--content")
            options.content = value;
        else if (option == "--window")
            options.display = WindowDisplay(value);
        else
            throw std::invalid_argument("unknown option " + option);
    }
    return options;
}

// The scene names the shipped settings give, the lobby's and the gameplay one's.
std::pair<std::string, std::string> AuthoredScenes(const std::filesystem::path& content) {
    const std::filesystem::path file = content / "settings/game-settings.json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // A missing key throws here, as does broken JSON, and main reports it and ends with 1.
    const nlohmann::json main = nlohmann::json::parse(in).at("gameSettings").at("mainSettings");
    return {main.at("lobbySceneName").get<std::string>(), main.at("gameSceneName").get<std::string>()};
}

// The authored one first, then the others, each start of the game taking the next.
std::vector<std::string> GameplayScenes(const std::string& authored) {
    // The authored scene is skipped in the loop, so it is not listed twice when it is also among
    // the known names.
    std::vector<std::string> scenes{authored};
    for (const std::string_view scene : game::kGameplaySceneNames)
        if (scene != authored) scenes.emplace_back(scene);
    return scenes;
}

// Called for passing and failing runs alike. The game time divides the frames by 60, which fits
// the default frame length of GameUnderTest: 9000 frames are 150 s.
void PrintFigures(const reliability::MonkeyFigures& figures, std::int64_t checks, std::int64_t starts,
                  const std::map<std::string, std::int64_t>& warnings, double seconds) {
    std::int64_t actions = 0;
    for (const auto& [kind, count] : figures.actions) actions += count;
    std::cout << "monkey: " << actions << " actions, " << figures.frames << " frames ("
              << static_cast<std::int64_t>(static_cast<double>(figures.frames) / 60) << " s of game time), "
              << starts << " game starts, " << checks << " checks passed, "
              << static_cast<std::int64_t>(seconds) << " s\n  actions:";
    for (const auto& [kind, count] : figures.actions) std::cout << ' ' << kind << ' ' << count;
    std::cout << "\n  scenes (actions ended in):";
    for (const auto& [scene, count] : figures.scenes) std::cout << " '" << scene << "' " << count;
    std::cout << "\n  states:";
    for (const auto& [state, count] : figures.states) std::cout << ' ' << state << ' ' << count;
    std::cout << "\n  views shown (" << figures.views.size() << "):";
    for (const std::string& view : figures.views) std::cout << ' ' << view;
    std::cout << "\n  targets pressed (" << figures.pressed.size() << "):";
    for (const std::string& name : figures.pressed) std::cout << ' ' << name;
    std::cout << "\n  warnings logged:";
    if (warnings.empty()) std::cout << " none";
    for (const auto& [kind, count] : warnings) std::cout << "\n    " << count << " x " << kind;
    std::cout << '\n';
}

// The options of the replay command that make its game show itself as this run's did.
std::string ReplayDisplay(const Options& options) {
    std::string text;
    if (options.display.windowed)
        text += " --window " + std::to_string(options.display.width) + "x" +
                std::to_string(options.display.height);
    if (options.record) text += " --record";
    return text;
}

// The action is its number counted from 1, or the number of actions already done when the start of
// a game fails its checks.
struct Failure {
    std::int64_t action;
    std::string problem;
};

// Completes a start's recording and reads it back: the file holds the run's pictures at the size the
// window had when it began (each side rounded down to even), for at least the game time it ran. The
// sound may make it longer: in a window it is what the device played, on the wall clock.
std::optional<std::string> FinishRecording(reliability::GameUnderTest& game,
                                           const std::filesystem::path& file, std::int64_t frames) {
    if (!game.FinishRecording()) return "the recording '" + file.string() + "' could not be completed";
    try {
        engine::test::RecordingReader reader(file);
        engine::test::ProbedRecording probed = reader.Probe();
        const engine::test::ProbedStream* video = probed.Find("h264");
        const int width = game.Display().width / 2 * 2;
        const int height = game.Display().height / 2 * 2;
        if (video == nullptr) return "the recording '" + file.string() + "' holds no H.264 stream";
        if (video->width != width || video->height != height)
            return "the recording '" + file.string() + "' is " + std::to_string(video->width) + "x" +
                   std::to_string(video->height) + ", not " + std::to_string(width) + "x" +
                   std::to_string(height);
        const double seconds = static_cast<double>(frames) / 60;
        if (probed.seconds < seconds - 0.5)
            return "the recording '" + file.string() + "' lasts " + std::to_string(probed.seconds) +
                   " s of the " + std::to_string(seconds) + " s the game ran";
    } catch (const std::exception& e) {
        return "the recording cannot be read back: " + std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace

// The scenes and views a long run should have reached and did not.
std::vector<std::string> Unseen(const reliability::MonkeyFigures& figures,
                                const std::vector<std::string>& gameplayScenes,
                                const std::string& lobbyScene) {
    // A scene counts as reached only if some action ended while it was loaded; passing through it
    // in the middle of an action leaves no mark.
    std::vector<std::string> unseen;
    std::vector<std::string> scenes = gameplayScenes;
    scenes.push_back(lobbyScene);
    for (const std::string& scene : scenes)
        if (!figures.scenes.contains(scene)) unseen.push_back("the scene '" + scene + "'");
    for (const char* view : {"Lobby/Collection"})
        if (!figures.views.contains(view)) unseen.push_back("the view " + std::string(view));
    return unseen;
}

namespace {

// What the run takes from the content, read once.
struct RunContent {
    std::string lobbyScene;
    std::string authoredGameplay;
    std::vector<std::string> gameplayScenes;
    engine::GesturePatterns patterns;
};

// What a run has done so far, over its starts of the game.
struct RunState {
    explicit RunState(std::uint64_t seed) : random(seed) {}

    reliability::SeededRandom random;
    reliability::MonkeyFigures figures;
    std::map<std::string, std::int64_t> warnings;
    std::int64_t checks = 0;
    std::int64_t starts = 0;
    std::int64_t done = 0;  // actions played
    std::string played;     // every action so far, as a script
    std::optional<Failure> failure;
};

// One start of the game on the run's data folder, with the next gameplay scene: a segment of actions,
// or fewer when the run ends or fails first.
void PlayStart(const Options& options, const RunContent& content, const std::filesystem::path& data,
               const std::filesystem::path& recordings, RunState& run) {
    const std::string& scene =
        content.gameplayScenes[static_cast<std::size_t>(run.starts) % content.gameplayScenes.size()];
    ++run.starts;
    run.played += "# game start " + std::to_string(run.starts) + ", gameplay scene '" + scene + "'\n";
    reliability::GameDisplay display = options.display;
    if (options.record) display.recordFile = recordings / ("start-" + std::to_string(run.starts) + ".mp4");
    const std::int64_t framesBefore = run.figures.frames;
    reliability::GameUnderTest game(options.content, data, scene == content.authoredGameplay ? "" : scene,
                                    display);
    reliability::GameChecks checker(game, content.lobbyScene, scene);
    reliability::Monkey monkey(game, run.random, content.patterns, run.figures);
    // The start itself must hold too: the first frames, before any input.
    game.Run("frames 30", "monkey start");
    run.figures.frames += 30;
    if (std::optional<std::string> problem = checker.Run()) run.failure = Failure{run.done, *problem};
    for (std::int64_t inSegment = 0;
         !run.failure && inSegment < options.segment && run.done < options.actions; ++inSegment, ++run.done) {
        const reliability::MonkeyAction action = monkey.Next();
        run.played +=
            "# action " + std::to_string(run.done + 1) + ": " + action.kind + "\n" + action.lines + "\n";
        std::optional<std::string> problem = monkey.Play(action);
        if (!problem) problem = checker.Run();
        if (problem) run.failure = Failure{run.done + 1, *problem};
    }
    if (!run.failure && options.record) {
        std::optional<std::string> problem =
            FinishRecording(game, display.recordFile, run.figures.frames - framesBefore);
        if (!problem) problem = checker.Run();
        if (problem) run.failure = Failure{run.done, *problem};
        // Checked, it is only taking room (a start's recording runs to megabytes).
        std::error_code ignored;
        std::filesystem::remove(display.recordFile, ignored);
    }
    run.checks += checker.Passed();
    for (const auto& [kind, count] : checker.Warnings()) run.warnings[kind] += count;
}

int RunMonkey(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "monkey: " << e.what() << '\n' << kUsage << '\n';
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        RunContent content;
        std::tie(content.lobbyScene, content.authoredGameplay) = AuthoredScenes(options.content);
        content.gameplayScenes = GameplayScenes(content.authoredGameplay);
        content.patterns =
            engine::GesturePatterns::Load(options.content / engine::GesturePatterns::DefaultFile);
        const engine::test::TempFolder data("monkey");
        const engine::test::TempFolder recordings("monkey-recordings");
        RunState run(options.seed);
        while (run.done < options.actions && !run.failure)
            PlayStart(options, content, data.Path(), recordings.Path(), run);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        PrintFigures(run.figures, run.checks, run.starts, run.warnings, seconds);
        if (run.failure) {
            std::cout << "\nmonkey: FAILED at action " << run.failure->action << " of seed " << options.seed
                      << ": " << run.failure->problem << "\nthe actions that lead there:\n"
                      << run.played << "\nreplay: monkey --seed " << options.seed << " --actions "
                      << run.failure->action << " --segment " << options.segment << ReplayDisplay(options)
                      << '\n';
            return 1;
        }
        const std::vector<std::string> unseen =
            Unseen(run.figures, content.gameplayScenes, content.lobbyScene);
        if (!unseen.empty() && options.actions >= 1000) {
            std::cout << "monkey: FAILED: seed " << options.seed << " never reached";
            for (const std::string& what : unseen) std::cout << ' ' << what;
            std::cout << '\n';
            return 1;
        }
        std::cout << "monkey: every check held, seed " << options.seed << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "monkey: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int code = RunMonkey(argc, argv);
    // Before the leak check at exit, which ends the process at once when it finds one.
    std::cout.flush();
    return code;
}
