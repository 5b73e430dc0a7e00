// The soak: the whole game played in a loop (the lobby, an area won and its final video, the chapter's
// popups, the gallery with a photo and a video opened, the settings) for a stretch of game time,
// headless on the shipped content and a fresh data folder. After the first loop and after the last it
// measures the memory in use (allocated and not freed; the resident size is shown too) and the counts of
// pictures, video textures, playing decoders, threads and open files: the memory must differ by less than 5
// MiB and the counts must be back where they were. The checks of GameChecks hold after every step.
//
//   soak [--minutes M] [--loops N] [--content DIR]     (game time; by default 30 minutes)

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/media/MediaSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/widgets/Selectable.h"
#include "tests/reliability/GameChecks.h"
#include "tests/reliability/GameUnderTest.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMaxMemoryGrowth = std::int64_t{5} * 1024 * 1024;
// Enough taps or strokes to win any area: a steady four taps a second wins in about ten seconds.
constexpr int kMaxWinningInputs = 150;

struct Options {
    double minutes = 30;
    std::int64_t loops = -1;  // negative: as many as the minutes take
    fs::path content = fs::path(REELPLAY_SOURCE_DIR) / "content";
};

struct Counts {
    std::int64_t rss = 0;
    std::int64_t rssFile = 0;  // of it, pages of mapped files (the libraries' code among them)
    std::int64_t heap = 0;     // bytes the allocator has handed out and not had back
    std::size_t pictures = 0, textures = 0, decoders = 0, threads = 0, files = 0;

    bool SameObjects(const Counts& other) const {
        return pictures == other.pictures && textures == other.textures && decoders == other.decoders &&
               threads == other.threads && files == other.files;
    }
    std::string Describe() const {
        return std::to_string(heap / 1024) + " KiB in use (" + std::to_string(rss / 1024) + " KiB RSS, " +
               std::to_string(rssFile / 1024) + " KiB of it mapped files), " + std::to_string(pictures) +
               " pictures, " + std::to_string(textures) + " video textures, " + std::to_string(decoders) +
               " playing decoders, " + std::to_string(threads) + " threads, " + std::to_string(files) +
               " open files";
    }
};

std::size_t Entries(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// A line of /proc/self/status in bytes, such as "VmRSS:".
std::int64_t StatusBytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key)) return std::stoll(line.substr(key.size())) * 1024;
    throw std::runtime_error("/proc/self/status has no " + std::string(key) + " line");
}

Counts Measure(reliability::GameUnderTest& game) {
    // Free memory the allocator keeps for later is handed back first: the reading is then what the game
    // holds, not the allocator's high-water mark.
    malloc_trim(0);
    auto& media = engine::MediaSystem::Of(game.Engine());
    Counts counts;
    counts.rss = StatusBytes("VmRSS:");
    counts.rssFile = StatusBytes("RssFile:");
    // The resident size swings by tens of MiB from loop to loop with the allocator's arenas and the
    // decoders' buffer pools; what the game holds is what it was given and has not handed back.
    const struct mallinfo2 heap = mallinfo2();
    counts.heap = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
    counts.pictures = game.Runtime().GetRenderer().CachedPictureCount();
    counts.textures = media.LiveTextureCount();
    counts.decoders = static_cast<std::size_t>(media.PlayingDecoders()->load());
    counts.threads = Entries("/proc/self/task");
    counts.files = Entries("/proc/self/fd");
    return counts;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
        const std::string value = argv[++i];
        std::size_t used = 0;
        if (option == "--minutes") {
            options.minutes = std::stod(value, &used);
            if (!(options.minutes > 0)) used = 0;
        } else if (option == "--loops") {
            options.loops = std::stoll(value, &used);
            if (options.loops < 1) used = 0;
        } else if (option == "--content") {
            options.content = value;
            used = value.size();
        } else {
            throw std::invalid_argument("unknown option " + option);
        }
        if (used != value.size())
            throw std::invalid_argument(
                std::string(option).append(" needs a positive number, not '").append(value).append("'"));
    }
    return options;
}

// Plays the game through GameUnderTest, step by step, with the checks after each.
class Player {
public:
    Player(reliability::GameUnderTest& game, reliability::GameChecks& checks)
        : _game(game), _checks(checks) {}

    void Step(const std::string& lines, const std::string& what) {
        const engine::ScriptResult result = _game.Run(lines, what);
        _frames += result.frames;
        if (!result.ok) throw std::runtime_error(result.Describe());
        if (const std::optional<std::string> problem = _checks.Run())
            throw std::runtime_error(what + ": " + *problem);
    }
    bool Has(const std::string& name) { return !_game.FindActive(name).empty(); }
    std::int64_t Frames() const { return _frames; }

    // One loop, from the main menu back to it.
    void Loop() {
        Step("expect-visible Lobby/MainMenu\nclick BtnEpisode\nwait 1.5\nexpect-visible Lobby/Chapter",
             "the chapter");
        Step("click " + OpenArea() + "\nwait 1.5\nexpect-state GameplayState\nclick BtnTapToPlay\nwait 0.5",
             "an area");
        Win();
        Step("wait 1\nclick PopupLevelWin/Button\nwait 13\nexpect-state Chapter", "the final video");
        for (int i = 0; i < 4; ++i)
            for (const char* popup : {"PopupChapterEnd/Button", "PopupEpisodeEnd/Button"})
                if (Has(popup)) Step(std::string("click ") + popup + "\nwait 2", "the chapter's popups");
        Step("click BtnChapterBack\nwait 1.5\nexpect-visible Lobby/MainMenu", "back to the main menu");
        Step(
            "click BtnGallery\nwait 1\nexpect-visible Lobby/Collection\nclick TabPhotos\nwait 0.5\nclick "
            "Photo_0\n"
            "wait 1.5\nclick ViewerClose\nwait 0.5\nclick TabVideos\nwait 0.5\nclick Video_0\nwait 3\n"
            "click ViewerClose\nwait 0.5\nclick TabAbout\nwait 0.5\nclick GalleryClose\nwait 1\n"
            "expect-visible Lobby/MainMenu",
            "the gallery");
        Step(
            "click BtnSettings\nwait 1\nexpect-visible Lobby/Settings\ntap 300 880\nwait 0.3\ntap 760 880\n"
            "wait 0.3\nclick ToggleVibration\nwait 0.3\nclick ToggleVibration\nwait 0.3\nclick SettingsBack\n"
            "wait 1\nexpect-visible Lobby/MainMenu",
            "the settings");
    }

private:
    // The first area point of the chapter that can still be played.
    std::string OpenArea() {
        std::vector<std::string> names;
        for (engine::GameObject* object : _game.FindActive("ChapterPoint_", true))
            if (const auto* button = object->GetComponent<engine::Selectable>();
                button && button->IsInteractable())
                names.push_back(object->Name());
        if (names.empty()) throw std::runtime_error("the chapter screen shows no area point to play");
        std::sort(names.begin(), names.end());
        return names.front();
    }

    // Taps, or strokes of the heart in a drag area, until the win popup shows.
    void Win() {
        const bool drag = Has("DragHandle");
        for (int i = 0; i < kMaxWinningInputs; ++i) {
            if (Has("PopupLevelWin/Button")) return;
            Step(drag ? (i % 2 == 0 ? "drag DragHandle 540 300 0.15\nwait 0.05"
                                    : "drag DragHandle 540 1800 0.15\nwait 0.05")
                      : "tap 540 1100\nwait 0.2",
                 drag ? "stroking the heart" : "tapping");
        }
        throw std::runtime_error("the area was not won after " + std::to_string(kMaxWinningInputs) +
                                 " inputs");
    }

    reliability::GameUnderTest& _game;
    reliability::GameChecks& _checks;
    std::int64_t _frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "soak: " << e.what() << "\nusage: soak [--minutes M] [--loops N] [--content DIR]\n";
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::int64_t loops = 0;
    try {
        const engine::test::TempFolder data("soak");
        reliability::GameUnderTest game(options.content, data.Path(), "");
        reliability::GameChecks checks(game, "Lobby", "Gameplay Tap");
        Player player(game, checks);
        player.Step("wait 1", "the start");
        const double endTime = options.minutes * 60;
        Counts first;
        Counts last;
        while (options.loops >= 0 ? loops < options.loops : game.Engine().GetTime().time < endTime) {
            player.Loop();
            ++loops;
            // Pictures not drawn for a while leave the renderer's cache: those of the screens left go.
            player.Step("wait 11", "settling on the main menu");
            last = Measure(game);
            if (loops == 1) first = last;
            if (loops == 1 || loops % 10 == 0)
                std::cout << "soak: loop " << loops << " at "
                          << static_cast<int>(game.Engine().GetTime().time)
                          << " s of game time: " << last.Describe() << std::endl;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const std::int64_t growth = last.heap - first.heap;
        std::cout << "soak: " << loops << " loops, " << static_cast<int>(game.Engine().GetTime().time)
                  << " s of game time, " << player.Frames() << " frames, " << checks.Passed()
                  << " checks passed, " << static_cast<int>(seconds)
                  << " s\n  after the first loop: " << first.Describe()
                  << "\n  after the last loop:  " << last.Describe() << "\n  memory growth: " << growth / 1024
                  << " KiB (limit " << kMaxMemoryGrowth / 1024 << " KiB)\n";
        bool ok = true;
        if (std::abs(growth) >= kMaxMemoryGrowth) {
            std::cout << "soak: FAILED: the memory in use changed by " << growth / 1024 << " KiB\n";
            ok = false;
        }
        if (!last.SameObjects(first)) {
            std::cout << "soak: FAILED: the counts did not come back to those after the first loop\n";
            ok = false;
        }
        if (ok) std::cout << "soak: every check held\n";
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cout << "soak: FAILED in loop " << loops + 1 << ": " << e.what() << '\n';
        return 1;
    }
}
