/*
 * Runs the find-loop and import-clip commands in process on prepared clips and checks their exit
 * codes, their text and the files they write. FindLoop and ImportClip both go through RunCommand,
 * which parses the arguments, passes the command two string streams and returns what came out as
 * an Outcome. The terminal flag is handed in rather than detected, so a test can ask for the
 * progress bar without a terminal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/FootageTools.h"
#include "tests/support/TempFolder.h"

// The footage commands on the clips of tests/engine/footage/make-footage.
namespace reelplay {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// REELPLAY_FOOTAGE_CLIPS has to be defined by the build. The clip is not checked to exist, which
// lets a failure case name missing.mp4.
std::string Clip(const std::string& name) {
    return (std::filesystem::path(REELPLAY_FOOTAGE_CLIPS) / name).string();
}

struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

using Command = int (*)(const Options&, std::ostream&, std::ostream&, bool);

// The name goes in front of the arguments because the parser takes the command from there.
// Exceptions are not caught, so one fails the test instead of turning into a code.
Outcome RunCommand(Command command, const std::string& name, const std::vector<std::string>& args,
                   bool terminal) {
    std::vector<std::string> all{name};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    Outcome run;
    run.code = command(ParseCommandLine(all), out, err, terminal);
    run.out = out.str();
    run.err = err.str();
    return run;
}

Outcome FindLoop(const std::vector<std::string>& args, bool terminal = false) {
    return RunCommand(&RunFindLoop, "find-loop", args, terminal);
}

Outcome ImportClip(const std::vector<std::string>& args, bool terminal = false) {
    return RunCommand(&RunImportClip, "import-clip", args, terminal);
}

TEST(FootageTools, FindLoopPrintsTheLoopAndWritesItAndTheSmile) {
    const engine::test::TempFolder folder("find-loop");
    const std::string loop = (folder.Path() / "loop.mp4").string();
    const std::string smile = (folder.Path() / "smile.mp4").string();
    const Outcome run = FindLoop(
        {Clip("breath.mp4"), "--write", loop, "--smile", Clip("breath.mp4"), "--write-smile", smile}, true);
    ASSERT_EQ(run.code, 0) << run.err;
    // Pictures 3 to 92 are 90 pictures, 3.000 s at 30 a second. The start is 3 / 30 = 0.100 s and
    // the end is where picture 93 would begin, 93 / 30 = 3.100 s. The smile is kept from one
    // second before that, 2.100 s.
    EXPECT_THAT(run.out, AllOf(HasSubstr("loop: pictures 3 to 92 (0.100 s to 3.100 s, 3.000 s long)"),
                               HasSubstr("it does not show"), HasSubstr("made for the role idle"),
                               HasSubstr("kept 0.100 s to 3.100 s"),
                               // The footage's picture 93 is its picture 3 again, and 93 is past 1.0 s.
                               HasSubstr("smile: picture 93 (3.100 s)"), HasSubstr("keep it from 2.100 s"),
                               HasSubstr("made for the role smile")));
    EXPECT_THAT(run.err, HasSubstr("100%")) << "a progress bar on a terminal";
    EXPECT_TRUE(std::filesystem::exists(loop));
    EXPECT_TRUE(std::filesystem::exists(smile));
}

TEST(FootageTools, FindLoopWithoutWriteNamesTheCommandThatWrites) {
    const Outcome run = FindLoop({Clip("breath.mp4")});
    ASSERT_EQ(run.code, 0) << run.err;
    // The suggested command repeats the loop found, with its times in seconds to three decimals.
    EXPECT_THAT(run.out, HasSubstr("--role idle --from 0.100 --to 3.100"));
    EXPECT_TRUE(run.err.empty()) << "no bar where stderr is no terminal: " << run.err;
}

TEST(FootageTools, ImportClipPrintsWhatItChanged) {
    const engine::test::TempFolder folder("import-clip");
    const Outcome run =
        ImportClip({Clip("phone.mp4"), (folder.Path() / "idle.mp4").string(), "--role", "idle"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out,
                AllOf(HasSubstr("hevc yuv420p10le (10-bit), 60.00 pictures a second"),
                      HasSubstr("720 x 1280, h264 yuv420p (8-bit), 30.00 pictures a second"),
                      HasSubstr("turned upright (90 degrees clockwise"),
                      HasSubstr("scaled from 1080 x 1920 to 720 x 1280"), HasSubstr("sound dropped")));
}

// Code 2 stands for arguments the command refuses, code 1 for a clip it cannot read or use.
TEST(FootageTools, BadArgumentsAndFailuresAreTold) {
    const engine::test::TempFolder folder("footage-bad");
    const std::string out = (folder.Path() / "out.mp4").string();
    struct Case {
        std::vector<std::string> args;
        bool findLoop;
        int code;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{
             {{Clip("phone.mp4"), out, "--role", "giggle"}, false, 2, "--role takes idle|smile|laughter"},
             {{Clip("phone.mp4"), (folder.Path() / "out.mov").string()}, false, 2, "ending in .mp4"},
             {{Clip("phone.mp4")}, false, 2, "IN OUT.mp4"},
             {{Clip("missing.mp4"), out}, false, 1, "missing.mp4"},
             {{Clip("breath.mp4"), "--min-seconds", "5"}, true, 1, "too short for a loop of at least 5.00 s"},
             {{Clip("breath.mp4"), "--write-smile", out}, true, 2, "--write-smile needs --smile"},
             {{Clip("broken.mp4")}, true, 1, "broken.mp4"},
         }) {
        const Outcome run = c.findLoop ? FindLoop(c.args) : ImportClip(c.args);
        EXPECT_EQ(run.code, c.code) << c.says;
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
    // The cases share one folder, so this single check after the loop catches an output left
    // behind by any of them.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace reelplay
