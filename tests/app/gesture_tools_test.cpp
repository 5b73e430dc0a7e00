/*
 * Drives RunGestureCheck and RunGestureRecord through parsed command lines and compares exit
 * codes, messages and saved patterns. The checking tests mostly go through Check, which writes the
 * drawings into a temporary folder and names that folder as the content, so gestures/patterns.json
 * has to be written there first. The recording tests play a script of strokes without a window,
 * then load the patterns file again to see what was saved.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GestureCheck.h"
#include "app/GestureRecord.h"
#include "engine/stroke/GesturePatterns.h"
#include "tests/support/TempFolder.h"

namespace reelplay {
namespace {

// A "v" and a flat line; samples in any units.
constexpr const char* kPatterns = R"({"patterns": [
  {"id": "v", "samples": [[[[0, 0], [5, 10], [10, 0]]]]},
  {"id": "line", "samples": [[[[0, 0], [100, 0]]]]}
]})";

// A file that cannot be opened gives an empty string, so a comparison with the expected text
// fails.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Check fills this by position, so the order of the members matters.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Each call overwrites drawings.json, so one folder serves several cases. The patterns file is
// left to the caller, which lets a test run without one. Extra arguments go last, after the
// content folder.
Outcome Check(const engine::test::TempFolder& folder, const std::string& drawings,
              std::vector<std::string> more = {}) {
    folder.Write("drawings.json", drawings);
    std::vector<std::string> args = {"gesture-check", (folder.Path() / "drawings.json").string(), "--content",
                                     folder.Path().string()};
    args.insert(args.end(), more.begin(), more.end());
    Options options = ParseCommandLine(args);
    std::ostringstream out, err;
    const int code = RunGestureCheck(options, out, err);
    return {code, out.str(), err.str()};
}

// In order: a v, the same v drawn from the right in two strokes, a v wrongly labelled line, a
// drawing with no extent, and a nearly flat line. No pattern is called scribble, so the right
// answer to the last two is a refusal. Only the first has a subject and a speed, so both may be
// left out.
constexpr const char* kDrawings = R"({"drawings": [
    {"label": "v", "subject": "1", "speed": "fast", "strokes": [[[100, 100], [150, 200], [200, 100]]]},
    {"label": "v", "strokes": [[[200, 100], [150, 200]], [[150, 200], [100, 100]]]},
    {"label": "line", "strokes": [[[0, 500], [50, 600], [100, 500]]]},
    {"label": "scribble", "strokes": [[[0, 0], [0, 0]]]},
    {"label": "scribble", "strokes": [[[0, 0], [30, 1], [60, 0]]]}
]})";

TEST(GestureCheck, PrintsEachAnswerTheAccuracyTheConfusionAndTheAcceptedOthers) {
    engine::test::TempFolder folder("gesture-check");
    folder.Write("gestures/patterns.json", kPatterns);
    const Outcome run = Check(folder, kDrawings);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // At 0.75 the flat scribble is accepted as a line with 0.971, hence 1/2 for that label. With
    // two scribbles, one accepted is already 50%, so staying under 5% means accepting none: 0.98
    // is above 0.971. At 0.98 both v drawings (1.000 and 0.991) still pass, but the one labelled
    // line is answered v, so 2 of 3 pattern drawings are recognised, 66.7%.
    EXPECT_EQ(
        run.out,
        "v\tv\t1.000\n"
        "v\tv\t0.991\n"
        "line\tv\t1.000\n"
        "scribble\t?\t0.000\n"
        "scribble\tline\t0.971\n"
        "\n"
        "accuracy per label (threshold 0.75; a label that is no pattern id is right when refused)\n"
        "v\t2/2\t100.0%\n"
        "line\t0/1\t0.0%\n"
        "scribble\t1/2\t50.0%\n"
        "\n"
        "confusion (rows: label, columns: answer)\n"
        "label\tv\tline\t?\n"
        "v\t2\t0\t0\n"
        "line\t1\t0\t0\n"
        "scribble\t0\t1\t1\n"
        "\n"
        "drawings labelled with no pattern id accepted: 1/2\t50.0%\n"
        "threshold that keeps drawings labelled with no pattern id accepted under 5%: 0.98 (0.0% of them "
        "accepted, 66.7% of the drawings of patterns recognised)\n");
}

// --threshold is the one the answers are given at; the suggestion does not depend on it.
TEST(GestureCheck, AnswersAtTheThresholdGiven) {
    engine::test::TempFolder folder("gesture-check");
    folder.Write("gestures/patterns.json", kPatterns);
    // 0.995 lies between the scores of the two v drawings, so the second turns into a refusal
    // while the first stays. A refused drawing still prints its score.
    const Outcome strict = Check(folder, kDrawings, {"--threshold", "0.995"});
    EXPECT_EQ(strict.code, 0) << strict.err;
    EXPECT_NE(
        strict.out.find("v\tv\t1.000\nv\t?\t0.991\nline\tv\t1.000\nscribble\t?\t0.000\nscribble\t?\t0.971\n"),
        std::string::npos)
        << strict.out;
    EXPECT_NE(strict.out.find("(threshold 0.995;"), std::string::npos) << strict.out;
    // The space after 0.98 keeps a longer number such as 0.985 from matching.
    EXPECT_NE(strict.out.find("accepted under 5%: 0.98 "), std::string::npos) << strict.out;

    // The parser itself throws on these, so the command never starts. 1.5 and -0.1 lie on either
    // side of 0 to 1, and x is no number.
    for (const char* bad : {"1.5", "-0.1", "x"}) {
        EXPECT_THROW(ParseCommandLine({"gesture-check", "d.json", "--threshold", bad}), std::invalid_argument)
            << bad;
    }
}

TEST(GestureCheck, BadInputIsNamedWithItsFileAndPointer) {
    engine::test::TempFolder folder("gesture-check");
    const std::string drawings = (folder.Path() / "drawings.json").string();
    const std::string patterns = (folder.Path() / "gestures" / "patterns.json").string();
    // This has to come before the patterns are written, since it needs the file to be absent. The
    // drawings file exists by then, so the message must name the patterns.
    EXPECT_EQ(Check(folder, R"({"drawings": []})").err, "reelplay: " + patterns + ": cannot be opened\n");

    folder.Write("gestures/patterns.json", kPatterns);
    // The pointers count from 0: /drawings/0/strokes/0/0/1 is the first drawing, its first stroke,
    // that stroke's first point and the second coordinate, the "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"drawings": [{"label": "v"}]})",
         "/drawings/0/strokes: missing required member, expected an array"},
        {R"({"drawings": [{"label": "", "strokes": [[[0, 0]]]}]})",
         "/drawings/0/label: a drawing needs a label"},
        {R"({"drawings": [{"label": "v", "strokes": []}]})",
         "/drawings/0/strokes: a drawing needs at least one stroke"},
        {R"({"drawings": [{"label": "v", "strokes": [[[0, 0]], []]}]})",
         "/drawings/0/strokes/1: a stroke needs at least one point"},
        {R"({"drawings": [{"label": "v", "strokes": [[[0, "a"]]]}]})",
         "/drawings/0/strokes/0/0/1: expected a finite number, found the string \"a\""},
    };
    for (const auto& [text, problem] : cases) {
        const Outcome run = Check(folder, text);
        EXPECT_EQ(run.code, 1) << text;
        // The whole text is compared, so a second message or a missing line feed fails too.
        EXPECT_EQ(run.err,
                  std::string("reelplay: ").append(drawings).append(": ").append(problem).append("\n"));
        EXPECT_EQ(run.out, "");
    }

    // Leaving out the drawings file is a usage error, 2, unlike the 1 for a file that cannot be
    // used.
    std::ostringstream out, err;
    EXPECT_EQ(RunGestureCheck(ParseCommandLine({"gesture-check"}), out, err), 2);
}

// A folder or a device named as the file is refused at once, without reading (/dev/zero never ends).
TEST(GestureCheck, AFolderOrADeviceIsRefusedWithoutReadingIt) {
    engine::test::TempFolder folder("gesture-check");
    folder.Write("gestures/patterns.json", kPatterns);
    for (const std::string& given : {folder.Path().string(), std::string("/dev/zero")}) {
        std::ostringstream out, err;
        // Check is not used here because it would name its own drawings.json instead of the path
        // under test.
        const int code = RunGestureCheck(
            ParseCommandLine({"gesture-check", given, "--content", folder.Path().string()}), out, err);
        EXPECT_EQ(code, 1) << given;
        EXPECT_NE(err.str().find("reelplay: " + given + ": is "), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    // The drawings argument is a folder as well, yet the message has to name the patterns file.
    EXPECT_EQ(RunGestureCheck(ParseCommandLine({"gesture-check", (folder.Path() / "gestures").string(),
                                                "--patterns", "/dev/zero"}),
                              out, err),
              1);
    EXPECT_NE(err.str().find("/dev/zero: is not a regular file"), std::string::npos) << err.str();
}

// One drawing a line, tab-separated: a label's own tab or line feed is written as an escape.
TEST(GestureCheck, ALabelWithATabOrALineFeedKeepsToItsCell) {
    engine::test::TempFolder folder("gesture-check");
    folder.Write("gestures/patterns.json", kPatterns);
    // The raw string leaves the escapes to the JSON parser, so the label holds a real tab, a real
    // line feed and one backslash.
    const Outcome run = Check(folder, R"({"drawings": [
        {"label": "a\tb\nc\\d", "strokes": [[[0, 0], [0, 0]]]}
    ]})");
    EXPECT_EQ(run.code, 0) << run.err;
    // Only the first line is compared, so an unescaped line feed in the label would cut it short
    // and fail. The backslash is doubled so that a label with a backslash and a t cannot be
    // mistaken for one with a tab.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "a\\tb\\nc\\\\d\t?\t0.000\n");
}

TEST(GestureRecord, AppendsEachDrawingOfAScriptedRunToThePattern) {
    engine::test::TempFolder folder("gesture-record");
    const auto file = folder.Path() / "patterns.json";
    folder.Write("patterns.json",
                 R"({"patterns": [{"id": "v", "by": "me", "samples": [[[[0, 0], [5, 10], [10, 0]]]]}]})");
    // A pause of 0.5 ends a drawing. The last two strokes have no wait between them and so form
    // one drawing, and the tap adds none, which leaves two samples.
    folder.Write("draw.txt",
                 "stroke 300,900 450,1100 800,600\n"
                 "wait 0.5\n"
                 "# a tap saves nothing\n"
                 "tap 500 1000\n"
                 "wait 0.5\n"
                 "stroke 300,600 500.04,900.06\n"
                 "stroke 700,600 500,900\n"
                 "wait 0.5\n"
                 "expect-text SampleCount \"tick\": 2 samples saved\n");
    std::ostringstream err;
    const Options options =
        ParseCommandLine({"gesture-record", "tick", "--headless", "--patterns", file.string(), "--script",
                          (folder.Path() / "draw.txt").string()});
    EXPECT_EQ(RunGestureRecord(options, err), 0) << err.str();

    const auto patterns = engine::GesturePatterns::Load(file);
    // The file had no tick, so recording adds the pattern beside v, whose own sample count must
    // not change.
    ASSERT_EQ(patterns.patterns.size(), 2u);
    EXPECT_EQ(patterns.patterns[0].samples.size(), 1u);
    const engine::GesturePattern* tick = patterns.Find("tick");
    ASSERT_NE(tick, nullptr);
    ASSERT_EQ(tick->samples.size(), 2u);
    // Points are stored where they were drawn, not moved or scaled to a common size.
    EXPECT_EQ(tick->samples[0], (engine::GestureDrawing{{{300, 900}, {450, 1100}, {800, 600}}}));
    ASSERT_EQ(tick->samples[1].size(), 2u) << "two strokes of one drawing";
    // The script's 500.04 becomes 500 and its 900.06 becomes 900.1.
    EXPECT_EQ(tick->samples[1][0].back(), (engine::Vec2{500, 900.1f})) << "points to a tenth of a unit";
    // The file is read as plain JSON here to reach a member that is not part of the loaded
    // pattern.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(file))["patterns"][0]["by"], "me")
        << "members it does not read are kept";
}

// Each sample is judged against the ones before it as it is saved, and a bad one can be taken back.
TEST(GestureRecord, SaysHowEachSampleScoresAndDropsTheLastOnAPress) {
    engine::test::TempFolder folder("gesture-record");
    const auto file = folder.Path() / "patterns.json";
    folder.Write("patterns.json", kPatterns);
    // The first stroke is the v's own sample times 30, moved by (300, 600): (5, 10) becomes (450,
    // 900). That is why it can be expected to score exactly 1.00. The tap works by position, so it
    // depends on where the button is laid out.
    folder.Write("draw.txt",
                 "stroke 300,600 450,900 600,600\n"  // a v like the v's sample
                 "wait 0.5\n"
                 "stroke 300,600 900,610\n"  // a line, saved as a v by mistake
                 "wait 0.5\n"
                 "expect-text SampleCount \"v\": 3 samples saved\n"
                 "tap 820 1570\n"  // Drop last
                 "wait 0.5\n"
                 "expect-text SampleCount \"v\": 2 samples saved\n");
    std::ostringstream err;
    const Options options =
        ParseCommandLine({"gesture-record", "v", "--headless", "--patterns", file.string(), "--script",
                          (folder.Path() / "draw.txt").string()});
    EXPECT_EQ(RunGestureRecord(options, err), 0) << err.str();
    const std::string log = err.str();
    EXPECT_NE(log.find("gesture-record: Saved sample 2: score 1.00 against the 1 sample of \"v\" (" +
                       file.string() + ")\n"),
              std::string::npos)
        << log;
    // The score against v is left open. What matters is that line comes out nearer, with a score
    // that starts 0.9.
    EXPECT_NE(log.find("gesture-record: Saved sample 3: score "), std::string::npos) << log;
    EXPECT_NE(log.find("against the 2 samples of \"v\", but nearer to \"line\" (0.9"), std::string::npos)
        << log;
    EXPECT_NE(log.find("): a poor sample, drop it? (" + file.string() + ")\n"), std::string::npos) << log;
    EXPECT_NE(log.find("gesture-record: Dropped the last sample of \"v\" (" + file.string() + ")\n"),
              std::string::npos)
        << log;
    const auto patterns = engine::GesturePatterns::Load(file);
    ASSERT_EQ(patterns.Find("v")->samples.size(), 2u);
    // Index 0 is the sample the file came with, so index 1 must be the drawn v: the drop took the
    // line and nothing before it.
    EXPECT_EQ(patterns.Find("v")->samples[1], (engine::GestureDrawing{{{300, 600}, {450, 900}, {600, 600}}}));
}

TEST(GestureRecord, AFileItCannotUseIsNamedAndLeftAlone) {
    engine::test::TempFolder folder("gesture-record");
    // An empty samples list is valid JSON but not a valid pattern, so the refusal comes from the
    // check of the content.
    const std::string broken = R"({"patterns": [{"id": "v", "samples": []}]})";
    folder.Write("patterns.json", broken);
    folder.Write("draw.txt", "stroke 300,900 450,1100 800,600\nwait 0.5\n");
    std::ostringstream err;
    const auto file = folder.Path() / "patterns.json";
    const Options options =
        ParseCommandLine({"gesture-record", "v", "--headless", "--patterns", file.string(), "--script",
                          (folder.Path() / "draw.txt").string()});
    EXPECT_EQ(RunGestureRecord(options, err), 1);
    EXPECT_EQ(err.str(),
              "reelplay: " + file.string() + ": /patterns/0/samples: a pattern needs at least one sample\n");
    // Compared as text, so even rewriting the same content in another layout would fail.
    EXPECT_EQ(ReadAll(file), broken);

    std::ostringstream usage;
    // With neither a patterns file nor a script the result is a usage error, 2, not the 1 given
    // for a bad file.
    EXPECT_EQ(RunGestureRecord(ParseCommandLine({"gesture-record", "v", "--headless"}), usage), 2);
}

}  // namespace
}  // namespace reelplay
