/*
 * Drives an engine frame by frame with a FrameLog attached, then reads back the text file it
 * leaves. Work is announced by scoped FrameWork objects that are handed no log, so the two meet
 * through state outside the test, and FrameWork::Take shows what is waiting there. The file is
 * read after the log's block has closed, because the summary lines at its end are expected too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/log/FrameWork.h"
#include "engine/runtime/FrameLog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Work long enough to be shown on its frame's line.
void Work(const char* what, const char* detail) {
    // Must stay alive through the sleep, so that the sleep falls within its work.
    const FrameWork work(what, detail);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(FrameLog, EachFrameHasALineNamingItsWorkAndTheWorstAreNamedAtTheEnd) {
    const test::TempFolder folder("frame-log");
    const auto file = folder.Path() / "frames.txt";
    Engine engine(test::QuietConfig());
    {
        FrameLog log(engine, file);
        Work("scene build", "Main");  // before the first frame: the start
        engine.Frame(1.0f / 60);
        Work("picture decode", "pictures/a.png");
        Work("store flush", "");
        engine.Frame(1.0f / 60);
        // Another thread's work is not this frame's.
        std::thread([] { Work("picture decode", "elsewhere.png"); }).join();
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
        // Four calls to Frame make three frames: what precedes the first call is the start, and a
        // frame lies between two calls. The decode and the flush after the first call therefore
        // belong to frame 1.
        EXPECT_EQ(log.Stats().Frames(), 3);
    }
    const std::string text = Read(file);
    EXPECT_THAT(text, HasSubstr("start  scene build 'Main' "));
    EXPECT_THAT(
        text, ::testing::ContainsRegex("\n1  [0-9.]+ ms  [^\n]*picture decode 'pictures/a.png' [0-9.]+ ms"));
    // With an empty detail the quotes are left out as well.
    EXPECT_THAT(text, ::testing::ContainsRegex("\n1  [^\n]*store flush [0-9.]+ ms"));
    // The pattern runs to the line's end, so frames 2 and 3 must list no work at all.
    EXPECT_THAT(text, ::testing::ContainsRegex("\n2  [0-9.]+ ms\n3  [0-9.]+ ms\n"));
    EXPECT_THAT(text, Not(HasSubstr("elsewhere.png")));
    EXPECT_THAT(text, HasSubstr("# 3 frames in "));
    EXPECT_THAT(text, ::testing::ContainsRegex(
                          "# worst: frame 1, [0-9.]+ ms: [^\n]*picture decode 'pictures/a.png'"));
}

TEST(FrameLog, WithoutALogNothingIsKeptAndAClosedLogStopsKeeping) {
    Engine engine(test::QuietConfig());
    Work("picture decode", "a.png");
    EXPECT_TRUE(FrameWork::Take().empty());
    const test::TempFolder folder("frame-log");
    { FrameLog log(engine, folder.Path() / "frames.txt"); }
    Work("picture decode", "b.png");
    EXPECT_TRUE(FrameWork::Take().empty());
}

TEST(FrameLog, AFileThatCannotBeWrittenIsNamed) {
    Engine engine(test::QuietConfig());
    const test::TempFolder folder("frame-log");
    // The parent folder is never made, so opening the file fails.
    const auto file = folder.Path() / "no-such-folder" / "frames.txt";
    try {
        FrameLog log(engine, file);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
}

}  // namespace
}  // namespace engine
