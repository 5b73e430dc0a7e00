#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace reelplay {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    Options o = ParseCommandLine({"--content",   "c",         "--data-dir",   "d",
                                  "--headless",  "--window",  "800x600",      "--fixed-dt",
                                  "0.02",        "--frames",  "12",           "--log",
                                  "run.log",     "--script",  "s.txt",        "--screenshot-dir",
                                  "shots",       "--watch",   "--game-scene", "Gameplay Gesture",
                                  "--frame-log", "frames.txt"});
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_TRUE(o.watch);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_FLOAT_EQ(o.fixedDeltaTime, 0.02f);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.logFile, "run.log");
    EXPECT_EQ(o.frameLogFile, "frames.txt");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.gameScene, "Gameplay Gesture");
    EXPECT_TRUE(o.command.empty());
}

TEST(CommandLine, DefaultsAndCommands) {
    Options o = ParseCommandLine({"prefs", "dump", "--headless"});
    EXPECT_EQ(o.command, "prefs");
    ASSERT_EQ(o.arguments.size(), 1u);
    EXPECT_EQ(o.arguments[0], "dump");
    EXPECT_FLOAT_EQ(o.fixedDeltaTime, 1.0f / 60);
    EXPECT_EQ(o.frames, -1);
    EXPECT_TRUE(o.script.empty());
    EXPECT_EQ(o.screenshotDir, "screenshots");
    EXPECT_TRUE(o.gameScene.empty());
    EXPECT_TRUE(o.contentDir.empty()) << "no --content: the content is looked up";
    EXPECT_EQ(ParseCommandLine({"--version"}).command, "version");
}

TEST(CommandLine, ReadsTheFootageCommandsOptions) {
    const Options o = ParseCommandLine({"find-loop", "in.mov", "--write", "loop.mp4", "--min-seconds", "2.5",
                                        "--smile", "smile.mov", "--write-smile", "s.mp4", "--role", "chapter",
                                        "--from", "0.5", "--to", "4"});
    EXPECT_EQ(o.command, "find-loop");
    EXPECT_EQ(o.arguments, std::vector<std::string>{"in.mov"});
    EXPECT_EQ(o.writeFile, "loop.mp4");
    EXPECT_EQ(o.minSeconds, 2.5);
    EXPECT_EQ(o.smileFile, "smile.mov");
    EXPECT_EQ(o.writeSmileFile, "s.mp4");
    EXPECT_EQ(o.role, "chapter");
    EXPECT_EQ(o.from, 0.5);
    EXPECT_EQ(o.to, 4.0);
}

TEST(CommandLine, BadInputNamesTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    for (const Case& c :
         std::vector<Case>{{{"--frames"}, "--frames needs a value"},
                           {{"--frames", "ten"}, "'ten'"},
                           {{"--frames", "-3"}, "--frames"},
                           {{"--window", "800"}, "WIDTHxHEIGHT"},
                           {{"--window", "0x10"}, "between 64 and 8192 pixels, not '0x10'"},
                           {{"--window", "800x63"}, "between 64 and 8192"},
                           {{"--window", "8193x600"}, "between 64 and 8192"},
                           {{"--window", "99999999999x600"}, "between 64 and 8192"},
                           {{"--window", "-800x600"}, "between 64 and 8192"},
                           {{"--fixed-dt", "0"}, "--fixed-dt"},
                           {{"--script"}, "--script needs a value"},
                           {{"--script", ""}, "--script needs a file name"},
                           {{"--content", ""}, "--content needs a folder name"},
                           {{"--screenshot-dir"}, "--screenshot-dir needs a value"},
                           {{"--game-scene"}, "--game-scene needs a value"},
                           {{"--game-scene", "Lobby"},
                            "no gameplay scene is named 'Lobby'; the gameplay scenes are 'Gameplay "
                            "Tap', 'Gameplay Gesture' or 'Gameplay Gesture SplitVideo'"},
                           {{"--game-scene", "gameplay gesture"}, "'gameplay gesture'"},
                           {{"--record", "r.mp4", "--record-size", "8192x8192"},
                            "--record-size 8192x8192 has more pixels than 3840x2160"},
                           {{"--from", "-1"}, "--from takes seconds from 0"},
                           {{"--min-seconds", "two"}, "'two'"},
                           {{"--role"}, "--role needs a value"},
                           {{"--bogus"}, "--bogus"}}) {
        try {
            ParseCommandLine(c.args);
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, WindowLimitsAreAccepted) {
    Options o = ParseCommandLine({"--window", "64x8192"});
    EXPECT_EQ(o.windowWidth, 64);
    EXPECT_EQ(o.windowHeight, 8192);
}

TEST(CommandLine, UsageNamesEveryOptionAndCommand) {
    for (const char* word :
         {"--content", "--data-dir", "--headless", "--window", "--script", "--fixed-dt", "--frames",
          "--screenshot-dir", "--log", "--frame-log", "--version", "--game-scene", "prefs dump",
          "import-clip", "--role", "find-loop", "--write", "--smile", "--min-seconds"})
        EXPECT_NE(Usage().find(word), std::string::npos) << word;
}

TEST(CommandLine, DataDirFollowsXdg) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/tmp/xdg-test/reelplay"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/tmp/home-test", 1);
    EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/tmp/home-test/.local/share/reelplay"));
}

}  // namespace
}  // namespace reelplay
