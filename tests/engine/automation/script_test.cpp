/*
 * Checks how Script turns text into a flat list of commands and how it refuses bad input. Parse
 * works on text in memory, and Load reads a file under a size limit and yields the same kind of
 * Script. Both report trouble by throwing a ScriptError that carries the source, the line and the
 * reason. No engine is started, because the commands are plain data that can be inspected without
 * running them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptError.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(ScriptParse, SkipsBlanksAndCommentsAndKeepsLineNumbers) {
    const Script script = Script::Parse(
        "# opening\n"
        "\n"
        "   wait 0.5\r\n"
        "\t# indented comment\n"
        "frames 3  \n"
        "tap 540 960.5\n"
        "drag 0 0 100 -20 0.25\n"
        "stroke 1,2 3,4 5,6\n"
        "focus lost\n"
        "click Menu/Play Button\n"
        "expect-state Playing\n"
        "expect-visible Popups/Settings Panel\n"
        "expect-pref PlayerName  Ann, the Bold \n"
        "expect-pref Empty \"\"\n"
        "screenshot shots/first one.png\n"
        "quit\n"
        "drag Panel/Handle 540 -300 0.2\n"
        "key escape\n"
        "expect-no-object Popup/Button\n"
        "expect-feedback Area/Burst 12",
        "t.txt");
    EXPECT_EQ(script.Source(), "t.txt");
    const auto& c = script.Commands();
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(c.size(), 17u);

    EXPECT_EQ(c[0].kind, ScriptCommandKind::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].text, "wait 0.5");
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[1].line, 5);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].points, (std::vector<Vec2>{{540, 960.5f}}));
    EXPECT_EQ(c[3].points, (std::vector<Vec2>{{0, 0}, {100, -20}}));
    EXPECT_DOUBLE_EQ(c[3].seconds, 0.25);
    EXPECT_EQ(c[4].points, (std::vector<Vec2>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_FALSE(c[5].focus);
    EXPECT_EQ(c[6].name, "Menu/Play Button");
    EXPECT_EQ(c[7].name, "Playing");
    EXPECT_EQ(c[8].name, "Popups");
    EXPECT_EQ(c[8].value, "Settings Panel");
    EXPECT_EQ(c[9].name, "PlayerName");
    // The extra blank after the key and the one at the end of the line are dropped, while those
    // inside the value stay.
    EXPECT_EQ(c[9].value, "Ann, the Bold");
    // A pair of quotes is how a script writes an empty value, because a key with nothing after it
    // is an error.
    EXPECT_EQ(c[10].value, "");
    EXPECT_EQ(c[11].name, "shots/first one.png");
    EXPECT_EQ(c[12].kind, ScriptCommandKind::Quit);
    EXPECT_EQ(c[12].line, 16);
    EXPECT_EQ(c[13].kind, ScriptCommandKind::Drag);
    EXPECT_EQ(c[13].name, "Panel/Handle");
    // A drag from a named object stores only its end point; the start depends on where the object
    // is when the script runs.
    EXPECT_EQ(c[13].points, (std::vector<Vec2>{{540, -300}}));
    EXPECT_DOUBLE_EQ(c[13].seconds, 0.2);
    EXPECT_EQ(c[14].kind, ScriptCommandKind::Key);
    EXPECT_EQ(c[14].key, SDLK_ESCAPE);
    EXPECT_EQ(c[14].count, 0);
    EXPECT_EQ(c[15].kind, ScriptCommandKind::ExpectNoObject);
    EXPECT_EQ(c[15].name, "Popup/Button");
    EXPECT_EQ(c[16].kind, ScriptCommandKind::ExpectFeedback);
    EXPECT_EQ(c[16].name, "Area/Burst");
    EXPECT_EQ(c[16].count, 12);
}

TEST(ScriptParse, BadLinesNameTheLineAndTheProblem) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Reasons are matched as substrings. Whole numbers too long for 64 bits must still be reported
    // as negative or too large, not as malformed. Coordinates are limited before they are stored:
    // -1e39 would not fit a float. A path such as a/../../x.png is refused because it climbs out
    // of the folder after its first step down.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Tap 1 2", "unknown command 'Tap'"},
        {"wait", "wait needs S, found 0 arguments"},
        {"wait 1 2", "wait needs S, found 2 arguments"},
        {"wait soon", "wait: S 'soon' is not a number"},
        {"wait -1", "wait: S must not be negative"},
        {"wait nan", "is not a number"},
        {"frames 2.5", "frames: N '2.5' is not a whole number"},
        {"frames -1", "must not be negative"},
        {"frames -99999999999999999999", "frames: N must not be negative"},
        {"frames 10000001", "frames: N must be at most 10000000, found 10000001"},
        {"frames 99999999999999999999", "frames: N must be at most 10000000"},
        {"wait 86401", "wait: S must be at most 86400 seconds (a day), found 86401"},
        {"drag 0 0 10 10 1e300", "drag: S must be at most 86400 seconds"},
        {"drag 0 0 1e300 10 1", "drag: X must be between -100000 and 100000, found 1e300"},
        {"tap 10 -1e39", "tap: Y must be between -100000 and 100000, found -1e39"},
        {"stroke 1,2 3,100001", "stroke: Y must be between -100000 and 100000"},
        {"tap 10", "tap needs X Y, found 1 argument"},
        {"tap 10 y", "tap: Y 'y' is not a number"},
        {"drag 0 0 10 10", "drag needs X1 Y1 X2 Y2 S or NAME X2 Y2 S, found 4 arguments"},
        {"drag Handle 10 10", "drag needs X1 Y1 X2 Y2 S or NAME X2 Y2 S, found 3 arguments"},
        {"drag Handle x 10 1", "drag: X 'x' is not a number"},
        {"key", "key needs NAME"},
        {"reload now", "reload takes no arguments, found 1 argument"},
        {"key Home", "key: 'Home' is not a key the script can press"},
        {"expect-no-object", "expect-no-object needs NAME, found 0 arguments"},
        {"expect-feedback Burst", "expect-feedback needs NAME N, found 1 argument"},
        {"expect-feedback Burst 1.5", "expect-feedback: N '1.5' is not a whole number"},
        {"expect-alpha Layer", "expect-alpha needs NAME A, found 1 argument"},
        {"expect-alpha Layer 1.5", "expect-alpha takes an alpha from 0 to 1"},
        {"drag 0 0 10 10 -1", "must not be negative"},
        {"stroke 1,2", "stroke needs at least two points"},
        {"stroke 1,2 3;4", "stroke: '3;4' is not a point X,Y"},
        {"stroke 1,2 3,", "stroke: Y '' is not a number"},
        {"focus", "focus needs lost or gained"},
        {"focus away", "focus takes lost or gained, not 'away'"},
        {"click", "click needs NAME"},
        {"click Menu//Play", "not a NAME or a path"},
        {"expect-state", "expect-state needs STATE"},
        {"expect-visible Settings", "expect-visible needs CATEGORY/VIEW, not 'Settings'"},
        {"expect-visible Popups/", "needs CATEGORY/VIEW"},
        {"expect-pref Volume", "expect-pref needs KEY VALUE"},
        {"screenshot", "screenshot needs FILE"},
        {"screenshot ../x.png", "screenshot: '../x.png' leaves the screenshot folder"},
        {"screenshot /tmp/x.png", "screenshot: '/tmp/x.png' leaves the screenshot folder"},
        {"screenshot a/../../x.png", "leaves the screenshot folder"},
        {"quit now", "quit takes no arguments, found 1 argument"},
        {"expect-music", "expect-music needs KEY, found 0 arguments"},
        {"repeat", "repeat needs N, found 0 arguments"},
        {"repeat 0", "repeat needs N of at least 1"},
        {"repeat two", "repeat: N 'two' is not a whole number"},
        {"end", "end without a repeat"},
        {"repeat 2", "repeat without an end"},
    };
    for (const Case& c : cases) {
        try {
            Script::Parse(std::string("wait 0\n# note\n") + c.line + "\nwait 0\n", "bad.txt");
            ADD_FAILURE() << "accepted '" << c.line << "'";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), 3) << c.line;
            EXPECT_EQ(e.Source(), "bad.txt");
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.line << " -> " << e.Reason();
            // The full message is source, line and reason joined, so the parts and the text cannot
            // drift apart.
            EXPECT_EQ(std::string(e.what()), "bad.txt:3: " + e.Reason());
        }
    }
}

TEST(ScriptParse, RepeatBlocksExpandAndKeepTheirLineNumbers) {
    const Script script = Script::Parse(
        "wait 1\nrepeat 3\ntap 1 2\nrepeat 2\nframes 1\nend\nend\nexpect-music BackMusic\n", "r.txt");
    std::vector<int> lines;
    for (const ScriptCommand& command : script.Commands()) lines.push_back(command.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 5, 5, 3, 5, 5, 3, 5, 5, 8}));
    EXPECT_EQ(script.Commands().back().kind, ScriptCommandKind::ExpectMusic);
    EXPECT_EQ(script.Commands().back().name, "BackMusic");

    try {
        Script::Parse("repeat 1000\nrepeat 1001\ntap 1 2\nend\nend\n", "big.txt");
        ADD_FAILURE() << "a repeat of 1,001,000 commands was accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Line(), 5);
        EXPECT_NE(e.Reason().find("makes more than 100000 commands"), std::string::npos) << e.Reason();
    }
}

TEST(ScriptParse, LfCrAndCrLfEachEndALine) {
    for (const char* ending : {"\n", "\r", "\r\n"}) {
        const std::string e = ending;
        std::string text = "frames 1";
        text.append(e).append(e).append("tap 1 2").append(e).append("quit").append(e);
        const Script script = Script::Parse(text, "t.txt");
        const auto& c = script.Commands();
        ASSERT_EQ(c.size(), 3u) << "ending " << (e == "\n" ? "LF" : e == "\r" ? "CR" : "CRLF");
        EXPECT_EQ(c[1].line, 3);
        EXPECT_EQ(c[1].text, "tap 1 2");
        EXPECT_EQ(c[2].line, 4);
    }
    // Mixed in one file, a CR and a LF apart are two line ends.
    EXPECT_EQ(Script::Parse("frames 1\r\rquit\n", "t.txt").Commands()[1].line, 3);
}

TEST(ScriptParse, TheFirstBadLineStopsTheWholeScript) {
    // A late mistake is found before anything could run.
    std::string text;
    for (int i = 1; i < 40; ++i) text += "tap 10 10\n";
    text += "tap ten 10\ntapp\n";
    try {
        Script::Parse(text, "long.txt");
        FAIL() << "accepted a bad line";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Line(), 40);
    }
}

TEST(ScriptLoad, ReadsAFileAndNamesOneThatCannotBeRead) {
    const test::TempFolder temp("script");
    const std::filesystem::path& folder = temp.Path();
    const auto file = folder / "ok.txt";
    temp.Write("ok.txt", "frames 2\nquit\n");
    const Script script = Script::Load(file);
    EXPECT_EQ(script.Source(), file.string());
    EXPECT_EQ(script.Commands().size(), 2u);

    // The second path is a directory: it exists, so testing for existence alone would not catch
    // it.
    for (const auto& bad : {folder / "missing.txt", folder}) {
        try {
            Script::Load(bad);
            ADD_FAILURE() << "read " << bad;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), 0);
            EXPECT_EQ(std::string(e.what()).rfind(bad.string() + ": cannot read the script", 0), 0u)
                << e.what();
        }
    }
}

// The limit is inclusive: a file of exactly kMaxBytes loads and gives its one command, and a
// single byte more is refused.
TEST(ScriptLoad, RefusesAScriptAboveOneMegabyteWithoutReadingItAll) {
    const test::TempFolder folder("script");
    std::string atLimit = "frames 1\n";
    atLimit.resize(Script::kMaxBytes, '#');  // the rest is one long comment
    folder.Write("limit.txt", atLimit);
    EXPECT_EQ(Script::Load(folder.Path() / "limit.txt").Commands().size(), 1u);

    folder.Write("over.txt", atLimit + "\n");
    // /dev/zero never ends: only a bounded read gets past it.
    for (const auto& big : {folder.Path() / "over.txt", std::filesystem::path("/dev/zero")}) {
        // A system without /dev/zero skips that path and still checks the file that is one byte
        // over.
        if (!std::filesystem::exists(big)) continue;
        try {
            Script::Load(big);
            ADD_FAILURE() << "read " << big;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()),
                      big.string() + ": the script is larger than 1 MB (1048576 bytes)");
        }
    }
}

}  // namespace
}  // namespace engine
