/*
 * Opens a real engine window with different icon files and reads the log to see which of them drew
 * a warning. Each check builds its own engine and platform from the fixture's config. They share
 * one log sink, so entries left by one check must be cleared before the next is counted.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// A real window on SDL's dummy video driver, which has windows but no screen.
class WindowIconTest : public ::testing::Test {
protected:
    WindowIconTest() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        config.logSinks.push_back(log);
    }
    // SDL hints are process-wide, so the dummy driver would otherwise stay chosen for tests that
    // run later.
    ~WindowIconTest() override { SDL_ResetHints(); }

    // The entries are read while the platform and the engine still exist, so nothing logged during
    // their shutdown is counted.
    std::vector<LogEntry> IconWarnings(const std::filesystem::path& icon) {
        Engine engine{config};
        PlatformConfig window;
        window.windowWidth = 200;
        window.windowHeight = 300;
        window.iconFile = icon;
        const Platform platform(engine, window);
        return log->Find(LogLevel::Warning, "window icon");
    }

    test::TempFolder folder{"window-icon"};
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    EngineConfig config = test::QuietConfig();
};

TEST_F(WindowIconTest, APictureIsTakenAndAnythingElseIsNamedInAWarning) {
    const std::filesystem::path good = folder.Path() / "icon.png";
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> square(
        SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    ASSERT_EQ(IMG_SavePNG(square.get(), good.c_str()), 0) << IMG_GetError();
    EXPECT_TRUE(IconWarnings(good).empty());
    EXPECT_TRUE(IconWarnings({}).empty()) << "no icon asked for";

    const std::filesystem::path text = folder.Path() / "icon.txt";
    std::ofstream(text) << "not a picture";
    for (const std::filesystem::path& bad : {text, folder.Path() / "missing.png"}) {
        // Without this, the second pass would also find the text file's warning.
        log->Clear();
        const auto warnings = IconWarnings(bad);
        ASSERT_EQ(warnings.size(), 1u) << bad;
        EXPECT_NE(warnings[0].message.find(bad.string()), std::string::npos) << warnings[0].message;
    }
}

}  // namespace
}  // namespace engine
