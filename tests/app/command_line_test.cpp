/*
 * Checks how the program's arguments become an Options value, and that the option table, the help
 * text and the README agree with the parser. The parsing tests hand ParseCommandLine a list
 * without the program's name and read the fields back, or expect std::invalid_argument. Others
 * walk OptionTable and CommandTable, so a new row is covered without a new test. The last test
 * changes environment variables to see where the data folder lands.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "app/CommandLine.h"

namespace reelplay {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    // The scene name holds a space yet is one argument: the list is already split, so quoting
    // plays no part.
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
    // 0.02 has no exact binary form, so this is compared with a float's tolerance.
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
    // The first bare word is the command and later ones its arguments, so "prefs dump" gives the
    // command "prefs" with the one argument "dump"; the option after them joins neither.
    Options o = ParseCommandLine({"prefs", "dump", "--headless"});
    EXPECT_EQ(o.command, "prefs");
    ASSERT_EQ(o.arguments.size(), 1u);
    EXPECT_EQ(o.arguments[0], "dump");
    EXPECT_FLOAT_EQ(o.fixedDeltaTime, 1.0f / 60);
    // -1 means that no frame count was given; a negative count on the command line is refused, as
    // the bad-input test shows with -3.
    EXPECT_EQ(o.frames, -1);
    EXPECT_TRUE(o.script.empty());
    EXPECT_EQ(o.screenshotDir, "screenshots");
    EXPECT_TRUE(o.gameScene.empty());
    EXPECT_TRUE(o.contentDir.empty()) << "no --content: the content is looked up";
    // An option can also stand for a command: --version is reported as the command "version",
    // without its dashes.
    EXPECT_EQ(ParseCommandLine({"--version"}).command, "version");
}

TEST(CommandLine, ReadsTheFootageCommandsOptions) {
    const Options o = ParseCommandLine({"find-loop", "in.mov", "--write", "loop.mp4", "--min-seconds", "2.5",
                                        "--smile", "smile.mov", "--write-smile", "s.mp4", "--role", "chapter",
                                        "--from", "0.5", "--to", "4"});
    EXPECT_EQ(o.command, "find-loop");
    EXPECT_EQ(o.arguments, std::vector<std::string>{"in.mov"});
    EXPECT_EQ(o.writeFile, "loop.mp4");
    // 2.5, like the 0.5 and 4 below, is exact in binary, so plain equality holds.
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
        // A part of the message that must appear, not the whole text.
        const char* mentions;
    };
    // The window cases sit just outside the limits, such as 63 and 8193, or far beyond them:
    // 99999999999 does not fit 32 bits and must still get the range message. The recording size is
    // refused by area: 8192x8192 is 67,108,864 pixels against 8,294,400 for 3840x2160. Scene names
    // are matched with their case.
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
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, WindowLimitsAreAccepted) {
    // Both ends of the range are inclusive: 64 is the smallest side and 8192 the largest.
    Options o = ParseCommandLine({"--window", "64x8192"});
    EXPECT_EQ(o.windowWidth, 64);
    EXPECT_EQ(o.windowHeight, 8192);
}

// The help's table is what the parser knows: every row is read (with a value of its kind), and an
// option without a row is unknown.
TEST(CommandLine, EveryOptionOfTheHelpIsReadAndNoOther) {
    // The keys are the value placeholders of the table's rows, each with a sample the parser
    // should accept. A row with a new placeholder needs an entry here.
    const std::map<std::string_view, std::string> values = {
        {"DIR", "d"},     {"FILE", "f.txt"},        {"WxH", "640x960"},    {"S", "0.5"},
        {"N", "3"},       {"NAME", "Gameplay Tap"}, {"FILE.mp4", "r.mp4"}, {"T", "0.7"},
        {"ROLE", "idle"}, {"OUT.mp4", "o.mp4"},     {"SMILE", "s.mp4"}};
    for (const OptionRow& row : OptionTable()) {
        std::vector<std::string> args = {std::string(row.name)};
        if (!row.value.empty()) {
            // Stops the test with the row's name before at() would throw on an unknown
            // placeholder.
            ASSERT_TRUE(values.contains(row.value)) << row.name << " takes " << row.value;
            args.push_back(values.at(row.value));
        }
        // The recording size is tried together with a recording file, as in the refused size
        // above.
        if (row.name == "--record-size") args.insert(args.end(), {"--record", "r.mp4"});
        EXPECT_NO_THROW(ParseCommandLine(args)) << row.name;
        EXPECT_NE(Help().find(std::string(row.name)), std::string::npos) << row.name;
    }
    for (const CommandRow& row : CommandTable())
        EXPECT_NE(Usage().find("reelplay " + std::string(row.name)), std::string::npos) << row.name;
    EXPECT_THROW(ParseCommandLine({"-x"}), std::invalid_argument);
    // Both spellings of the help option must lead to the same row, while an unknown name gives
    // null.
    EXPECT_EQ(FindOption("-h"), FindOption("--help"));
    EXPECT_EQ(FindOption("--nothing"), nullptr);
}

TEST(CommandLine, HelpLinesFitEightyColumns) {
    // getline drops the line break, so the 80 counts only the line's own bytes.
    std::istringstream lines(Help());
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// tools/update-readme-help writes the help into the README; a change to the table without it fails here.
TEST(CommandLine, TheReadmeHoldsTheHelp) {
    std::ifstream in(std::string(REELPLAY_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "cannot read the README";
    std::ostringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    // The marker takes in the opening fence and its line break, so the text after it starts at the
    // help's first character.
    const std::string begin = "<!-- reelplay --help: tools/update-readme-help writes this block -->\n```\n";
    const auto start = readme.find(begin);
    const auto end = readme.find("```\n<!-- end of reelplay --help -->");
    // Both markers must be found before their positions are used: npos in the arithmetic below
    // would cut out a meaningless piece.
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The length is the distance between the markers less the opening marker itself. The
    // comparison is exact, so the help's last line break counts too.
    EXPECT_EQ(readme.substr(start + begin.size(), end - start - begin.size()), Help())
        << "run tools/update-readme-help after changing the help";
}

TEST(CommandLine, ReadsTheFlagsOfThePrefsCommands) {
    // Each flag is set alone, to show that --pretty does not also turn on --yes.
    const Options dump = ParseCommandLine({"prefs", "dump", "--pretty"});
    EXPECT_TRUE(dump.pretty);
    EXPECT_FALSE(dump.yes);
    const Options reset = ParseCommandLine({"prefs", "reset", "--yes"});
    EXPECT_TRUE(reset.yes);
    EXPECT_EQ(reset.arguments, std::vector<std::string>{"reset"});
}

TEST(CommandLine, DataDirFollowsXdg) {
    // The last argument, 1, overwrites a value already in the environment. XDG_DATA_HOME is then
    // removed so that the second half reaches the fallback under HOME; the program's own folder
    // name is appended in both cases.
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/tmp/xdg-test/reelplay"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/tmp/home-test", 1);
    EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/tmp/home-test/.local/share/reelplay"));
}

}  // namespace
}  // namespace reelplay
