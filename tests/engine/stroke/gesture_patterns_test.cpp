/*
 * Checks how gesture patterns are read from JSON, and how samples are added to and taken out of a
 * pattern file on disk. Parsing rules are tested on plain text; the other tests work in a
 * temporary folder, change the file through the append and drop calls, then load it again or
 * compare its raw text. Data nests as pattern, sample, stroke, point, and the indices in the error
 * pointers follow the same order. Refused changes are checked twice: the call throws, and the disk
 * is left as it was.
 */
#include <gtest/gtest.h>

#include <thread>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/json/JsonError.h"
#include "engine/stroke/GesturePatterns.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Gives the raw text, so tests can see formatting and members that loading would not show. A file
// that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GesturePatterns, ReadsThePatternsAndNamesTheFirstProblemByPointer) {
    // One sample of two strokes. The second stroke is a single point, which is accepted because
    // the sample as a whole has extent.
    const auto patterns = GesturePatterns::FromText(
        R"({"patterns": [{"id": "v", "samples": [[[[0, 0], [1, 2.5]], [[3, 3]]]]}]})");
    ASSERT_EQ(patterns.patterns.size(), 1u);
    EXPECT_EQ(patterns.patterns[0].id, "v");
    ASSERT_EQ(patterns.patterns[0].samples[0].size(), 2u);
    EXPECT_EQ(patterns.patterns[0].samples[0][0][1], (Vec2{1, 2.5f}));

    // A valid sample of one stroke with two points, spliced into rows whose fault lies elsewhere,
    // so that the id is the only thing wrong there.
    const std::string good = R"([[[0, 0], [1, 1]]])";
    // Each row pairs a text with its exact message. Indices count from 0:
    // /patterns/0/samples/0/0/1/1 is the y of the second point of the first stroke. Two rows test
    // size in different ways: -3e38 and 3e38 each fit a float but their distance, 6e38, does not,
    // while 1e999 already fails in the JSON parser, which reports byte 57, the last character of
    // that number.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({})", "/patterns: missing required member, expected an array"},
        {R"({"patterns": []})", "/patterns: the file needs at least one pattern"},
        {R"({"patterns": [{"samples": [)" + good + "]}]}",
         "/patterns/0/id: missing required member, expected a string"},
        {R"({"patterns": [{"id": "", "samples": [)" + good + "]}]}", "/patterns/0/id: a pattern needs an id"},
        {R"({"patterns": [{"id": "a", "samples": [)" + good + R"(]}, {"id": "a", "samples": [)" + good +
             "]}]}",
         "/patterns/1/id: the id \"a\" is already the id of pattern 0"},
        {R"({"patterns": [{"id": "a", "samples": []}]})",
         "/patterns/0/samples: a pattern needs at least one sample"},
        {R"({"patterns": [{"id": "a", "samples": [[]]}]})",
         "/patterns/0/samples/0: a sample needs at least one stroke"},
        {R"({"patterns": [{"id": "a", "samples": [[[]]]}]})",
         "/patterns/0/samples/0/0: a stroke needs at least one point"},
        {R"({"patterns": [{"id": "a", "samples": [[[[1, 1], [1, 1]]]]}]})",
         "/patterns/0/samples/0: a sample needs some extent: all its points are the same"},
        {R"({"patterns": [{"id": "a", "samples": [[[[-3e38, 0], [3e38, 0]]]]}]})",
         "/patterns/0/samples/0: the recognizer cannot use this sample: its points span too far to be "
         "measured "
         "(keep them within about ±1e18)"},
        {R"({"patterns": [{"id": "a", "samples": [[[[0, 0], [1]]]]}]})",
         "/patterns/0/samples/0/0/1: expected a point [x, y] of two finite numbers, found an array"},
        {R"({"patterns": [{"id": "a", "samples": [[[[0, 0], [1, 1e999]]]]}]})",
         "(root): not valid JSON byte 57 (in /patterns/0/samples/0/0/1/0): number overflow parsing '1e999'"},
        {R"({"patterns": [{"id": "a", "samples": [[[[0, 0], [1, "2"]]]]}]})",
         "/patterns/0/samples/0/0/1/1: expected a finite number, found the string \"2\""},
    };
    for (const auto& [text, message] : bad) {
        // All rows share the same checks below, so the trace is what tells which text failed.
        SCOPED_TRACE(text);
        try {
            (void)GesturePatterns::FromText(text);
            ADD_FAILURE() << "no error";
        } catch (const json::JsonError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

// Two recording sessions on one file: every sample of both is there at the end.
TEST(GesturePatterns, AppendsFromTwoWritersAtOnceAllLand) {
    test::TempFolder folder("gestures");
    const std::filesystem::path file = folder.Path() / "patterns.json";
    constexpr int kEach = 25;
    // Each append must read, extend and rewrite the whole file as one unit. If the two threads
    // could interleave inside it, one would overwrite the other's sample and a count would end
    // below 25.
    const auto record = [&file](const std::string& id) {
        for (int i = 0; i < kEach; ++i)
            GesturePatterns::AppendSample(file, id, {{{0, 0}, {static_cast<float>(i + 1), 1}}});
    };
    std::thread first(record, "a");
    std::thread second(record, "b");
    first.join();
    second.join();
    const GesturePatterns patterns = GesturePatterns::Load(file);
    // Which pattern comes first depends on the thread that wrote first, so only the counts are
    // checked, not the order.
    ASSERT_EQ(patterns.patterns.size(), 2u);
    for (const auto& pattern : patterns.patterns)
        EXPECT_EQ(pattern.samples.size(), std::size_t{kEach}) << pattern.id;
}

TEST(GesturePatterns, LoadNamesTheFile) {
    test::TempFolder folder("gestures");
    // The sample has no strokes, so this file exists but fails validation, while missing.json
    // fails on opening. Both errors must begin with the path.
    folder.Write("p.json", R"({"patterns": [{"id": "a", "samples": [[]]}]})");
    for (const char* name : {"p.json", "missing.json"}) {
        try {
            (void)GesturePatterns::Load(folder.Path() / name);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(std::string(error.what()).rfind((folder.Path() / name).string() + ": ", 0), 0u)
                << error.what();
        }
    }
}

TEST(GesturePatterns, AppendingASampleKeepsTheRestOfTheFile) {
    test::TempFolder folder("gestures");
    // The folder "new" does not exist yet, so the first append has to create it along with the
    // file.
    const auto file = folder.Path() / "new" / "patterns.json";
    // The returned number is how many samples that pattern now holds, not the total in the file:
    // 1, then 2 for "v", then 1 for "o".
    EXPECT_EQ(GesturePatterns::AppendSample(file, "v", {{{0, 0}, {1, 1}, {2, 0}}}), 1u);
    EXPECT_EQ(GesturePatterns::AppendSample(file, "v", {{{0, 0}, {1, 2}}, {{5, 5}}}), 2u);
    EXPECT_EQ(GesturePatterns::AppendSample(file, "o", {{{0, 0}, {1, 0}, {1, 1}}}), 1u);
    auto patterns = GesturePatterns::Load(file);
    ASSERT_EQ(patterns.patterns.size(), 2u);
    EXPECT_EQ(patterns.patterns[0].id, "v");
    ASSERT_EQ(patterns.patterns[0].samples.size(), 2u);
    EXPECT_EQ(patterns.patterns[0].samples[1][1][0], (Vec2{5, 5}));
    EXPECT_EQ(patterns.patterns[1].id, "o");
    // No temporary file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    // Members the recognizer does not read stay as written.
    folder.Write(
        "notes.json",
        R"({"author": "me", "patterns": [{"id": "v", "note": "quick", "samples": [[[[0, 0], [1, 1]]]]}]})");
    EXPECT_EQ(GesturePatterns::AppendSample(folder.Path() / "notes.json", "v", {{{0, 0}, {2, 1}}}), 2u);
    const std::string text = ReadAll(folder.Path() / "notes.json");
    EXPECT_NE(text.find(R"("author": "me")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("note": "quick")"), std::string::npos) << text;
    // The sample already in the file was written with spaces after its commas, so this compact
    // text can only match the appended stroke.
    EXPECT_NE(text.find("[[0,0],[2,1]]"), std::string::npos) << "a stroke a line: " << text;

    // A file the recognizer could not use, or a sample without extent, is refused and left as it was.
    const std::string broken = R"({"patterns": [{"id": "v", "samples": [)";
    folder.Write("broken.json", broken);
    EXPECT_THROW(GesturePatterns::AppendSample(folder.Path() / "broken.json", "v", {{{0, 0}, {1, 1}}}),
                 std::runtime_error);
    EXPECT_EQ(ReadAll(folder.Path() / "broken.json"), broken);
    // A single point has no extent. The count of 2 on the next line shows that the refused sample
    // was not written.
    EXPECT_THROW(GesturePatterns::AppendSample(file, "v", {{{3, 3}}}), std::runtime_error);
    EXPECT_EQ(GesturePatterns::Load(file).patterns[0].samples.size(), 2u);
}

// An author's bad sample can be taken back; the last one of a pattern stays, or the file would not load.
TEST(GesturePatterns, DroppingTheLastSampleKeepsTheRestAndNeverEmptiesAPattern) {
    test::TempFolder folder("gestures");
    const auto file = folder.Path() / "patterns.json";
    EXPECT_EQ(
        GesturePatterns::AppendSamples(file, "v", {{{{0, 0}, {1, 1}, {2, 0}}}, {{{0, 0}, {1, 2}, {2, 0}}}}),
        2u);
    EXPECT_EQ(GesturePatterns::AppendSample(file, "o", {{{0, 0}, {1, 0}, {1, 1}}}), 1u);
    // Returns the number of samples left. The remaining middle point is (1, 1), not (1, 2), which
    // shows that the newest sample went and the older one stayed.
    EXPECT_EQ(GesturePatterns::DropLastSample(file, "v"), 1u);
    auto patterns = GesturePatterns::Load(file);
    ASSERT_EQ(patterns.patterns[0].samples.size(), 1u);
    EXPECT_EQ(patterns.patterns[0].samples[0][0][1], (Vec2{1, 1}));
    EXPECT_EQ(patterns.patterns[1].samples.size(), 1u);

    const std::string before = ReadAll(file);
    // "v" is down to its last sample and "unknown" has no pattern at all; both are refused with an
    // error that starts with the path and mentions the id.
    for (const char* id : {"v", "unknown"}) {
        try {
            GesturePatterns::DropLastSample(file, id);
            ADD_FAILURE() << id << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).find(file.string() + ": "), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(id), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadAll(file), before);
    }
    // Unlike appending, dropping must not create a file that is not there.
    EXPECT_THROW(GesturePatterns::DropLastSample(folder.Path() / "none.json", "v"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "none.json"));
}

}  // namespace
}  // namespace engine
