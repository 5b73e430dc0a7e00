/*
 * Checks that records can be written to JSON and read back, and that each kind of fault is
 * reported with its place and cause. Catalogue holds episodes, which hold chapters, and the Fields
 * template in each record names its members for both reading and writing. FromJsonText throws a
 * JsonError at a problem, while a collecting reader carries on and lists what it found. The tree
 * writer and the text writer are held to the same output and the same error messages.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/Json.h"

namespace {

// Stored as its underlying number, so Angry is written as 7. The uint8_t base also sets the range
// that the reader accepts, which is why 256 is refused as outside 0 to 255.
enum class Mood : std::uint8_t { Calm = 0, Happy = 3, Angry = 7 };

// Stands for a game type stored as a content path.
struct AssetRef {
    std::string path;
    bool operator==(const AssetRef&) const = default;
};

}  // namespace

// This specialisation must be declared before anything instantiates reading or writing of an
// AssetRef, so it stands ahead of the records that hold one.
template <>
struct engine::json::Traits<AssetRef> {
    static std::string Expected() { return "a content path string"; }
    static void Write(nlohmann::ordered_json& out, const AssetRef& value) { out = value.path; }
    // Reading as a string first lets the string reader report a wrong type, so 5 gives "expected a
    // string, found the number 5". The path is assigned last, so a refused value leaves the old
    // one in place.
    static void Read(const nlohmann::ordered_json& in, AssetRef& value) {
        const auto path = FromJson<std::string>(in);
        // The exception carries no pointer of its own. The "custom type rule" case below expects
        // it to arrive as a JsonError at the video member.
        if (path.empty()) throw std::runtime_error("expected a content path, found an empty string");
        value.path = path;
    }
};

namespace engine::json {
namespace {

// The defaults differ from empty or zero where they can, so a test can tell a member that was left
// alone from one that was read as empty. Tests build chapters by position, so reordering the
// members breaks them.
struct Chapter {
    std::int32_t id = 0;
    std::string title = "untitled";
    std::vector<float> points;
    Mood mood = Mood::Calm;
    AssetRef video{"video/idle.mp4"};

    // The order of these calls is the order of the members in the written text, and the strings
    // are the JSON keys. A new member must be added here too, or it is neither written nor read.
    template <class V>
    void Fields(V& v) {
        // A missing id is an error, while the members below keep their defaults when the text
        // leaves them out.
        v("id", id, json::Required);
        v("title", title);
        v("points", points);
        v("mood", mood);
        v("video", video);
    }
    bool operator==(const Chapter&) const = default;
};

struct Episode {
    std::int32_t id = 0;
    bool locked = true;
    double weight = 1.5;
    std::uint8_t tier = 1;
    std::int64_t seconds = 0;
    std::vector<Chapter> chapters;
    std::vector<std::vector<std::int32_t>> grid;
    // The elements of vector<bool> are proxies and not real bools, so code that binds a bool& to
    // each element cannot handle this member. It is here to cover that case.
    std::vector<bool> seen;

    template <class V>
    void Fields(V& v) {
        v("id", id, json::Required);
        v("locked", locked);
        v("weight", weight);
        v("tier", tier);
        v("seconds", seconds);
        v("chapters", chapters);
        v("grid", grid);
        v("seen", seen);
    }
    bool operator==(const Episode&) const = default;
};

struct Catalogue {
    std::vector<Episode> episodes;

    template <class V>
    void Fields(V& v) {
        // Required, so that {} is an error at /episodes and does not pass for an empty catalogue.
        v("episodes", episodes, json::Required);
    }
    bool operator==(const Catalogue&) const = default;
};

// Fills the first episode with edge values and leaves the second at its defaults apart from the
// id. Other tests change single members of this sample by index, so its shape must stay: two
// episodes, and two chapters in the first.
Catalogue SampleCatalogue() {
    Catalogue catalogue;
    Episode first;
    first.id = 1;
    first.locked = false;
    first.weight = 0.25;
    // The largest uint8_t must come out as the number 255 and not as a character.
    first.tier = 255;
    first.seconds = std::numeric_limits<std::int64_t>::min();
    // The second chapter has an empty title and no points. They must come back empty, and the
    // title must not turn into "untitled".
    first.chapters = {
        Chapter{1, "Caf\xC3\xA9 \xE2\x98\x95", {0.1f, 0.8f, -3.5e-7f}, Mood::Happy, {"video/cafe.mp4"}},
        Chapter{2, "", {}, Mood::Angry, {"video/rain.mp4"}},
    };
    first.grid = {{1, 2}, {}, {std::numeric_limits<std::int32_t>::max()}};
    first.seen = {true, false, true};
    Episode second;
    second.id = 2;
    catalogue.episodes = {first, second};
    return catalogue;
}

TEST(JsonRecord, WritesMembersInDeclarationOrder) {
    const Chapter chapter{7, "Intro", {0.1f, 1.0f}, Mood::Angry, {"video/intro.mp4"}};
    // 0.1f has to print as 0.1 and not with the extra digits it gains when widened to a double.
    // 1.0 keeps its fraction, and the AssetRef is a bare string without an object around it.
    EXPECT_EQ(ToJsonText(chapter),
              R"({"id":7,"title":"Intro","points":[0.1,1.0],"mood":7,"video":"video/intro.mp4"})");
}

TEST(JsonRecord, RoundTripsNestedVectorsEnumsAndCustomTypes) {
    const Catalogue original = SampleCatalogue();
    const std::string text = ToJsonText(original);
    const auto back = FromJsonText<Catalogue>(text);
    EXPECT_EQ(back, original);
    // Writing the result again shows that the text is stable too, and not just that the values
    // compare equal.
    EXPECT_EQ(ToJsonText(back), text);
}

TEST(JsonRecord, MissingOptionalMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // The unknown member comes first and holds nested values, so the reader must skip all of it
    // correctly to find id and mood behind it.
    const auto chapter = FromJsonText<Chapter>(R"({"extra":[1,{"x":2}],"id":4,"mood":3})");
    Chapter expected;
    expected.id = 4;
    expected.mood = Mood::Happy;
    EXPECT_EQ(chapter, expected);
}

TEST(JsonRecord, IntegersWrittenAsWholeFractionsAreAccepted) {
    // 3.0 has no fractional part and reads as 3, while 2.5 is refused in the error cases below.
    EXPECT_EQ(FromJsonText<Chapter>(R"({"id":3.0})").id, 3);
    EXPECT_EQ(FromJsonText<std::int32_t>("-2147483648"), std::numeric_limits<std::int32_t>::min());
}

// The pointer is relative to the third chapter in the first test that uses this and complete in
// the second. The detail need only occur somewhere in the message.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* pointer;
    const char* detail;
};

// Wraps a chapter list so the faulty member sits at /episodes/0/chapters/2.
std::string WithThirdChapter(const std::string& chapter) {
    // The two good chapters in front make the index count: a pointer that stayed at 0 would fail.
    // The closing "]}]}" ends the chapters, the episode, the episodes and the catalogue, in that
    // order.
    return R"({"episodes":[{"id":1,"chapters":[{"id":1},{"id":2},)" + chapter + "]}]}";
}

// The limits are tried one step outside: 2147483648 is one more than an int32_t holds, and 1e39
// fits a double but not a float. A missing member is reported at the pointer it would have had.
TEST(JsonRecord, ErrorsNameThePointerAndWhatWasExpectedAndFound) {
    const std::vector<ErrorCase> cases = {
        {"string for int", R"({"id":"x"})", "/id",
         "expected an integer, up to about 2.1 billion either side of 0, found the string \"x\""},
        {"fraction for int", R"({"id":2.5})", "/id", "found the number 2.5"},
        {"int32 overflow", R"({"id":2147483648})", "/id", "found the number 2147483648"},
        {"int32 underflow", R"({"id":-2147483649})", "/id", "found the number -2147483649"},
        {"missing required", R"({"title":"t"})", "/id", "missing required member, expected an integer"},
        {"null for string", R"({"id":1,"title":null})", "/title", "expected a string, found null"},
        {"float range", R"({"id":1,"points":[1,1e39]})", "/points/1",
         "expected a number, at most about 3.4e38 either side of 0"},
        {"non-array", R"({"id":1,"points":{"a":1}})", "/points", "expected an array, found an object"},
        {"enum range", R"({"id":1,"mood":256})", "/mood",
         "expected an integer from 0 to 255, found the number 256"},
        {"custom type", R"({"id":1,"video":5})", "/video", "expected a string, found the number 5"},
        {"custom type rule", R"({"id":1,"video":""})", "/video",
         "expected a content path, found an empty string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pointer = std::string("/episodes/0/chapters/2") + c.pointer;
        try {
            FromJsonText<Catalogue>(WithThirdChapter(c.text));
            // ADD_FAILURE records the failure and lets the loop go on, where FAIL would return and
            // hide the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Pointer(), pointer);
            EXPECT_THAT(e.Detail(), testing::HasSubstr(c.detail));
            EXPECT_THAT(e.what(), testing::StartsWith(pointer + ": "));
        }
    }
}

// The pointer of the whole document is the empty string, so a wrong root has no path before its
// message.
TEST(JsonRecord, ErrorsAtTheRootAndInOuterRecords) {
    const std::vector<ErrorCase> cases = {
        {"root not an object", "[1]", "", "expected an object, found an array"},
        {"required vector missing", R"({})", "/episodes", "missing required member, expected an array"},
        {"bool for string", R"({"episodes":[{"id":1,"locked":"no"}]})", "/episodes/0/locked",
         "expected a boolean, found the string \"no\""},
        {"uint8 negative", R"({"episodes":[{"id":1,"tier":-1}]})", "/episodes/0/tier",
         "expected an integer from 0 to 255"},
        {"nested vector element", R"({"episodes":[{"id":1,"grid":[[1],[2,"3"]]}]})", "/episodes/0/grid/1/1",
         "found the string \"3\""},
        {"record for vector element", R"({"episodes":[7]})", "/episodes/0",
         "expected an object, found the number 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FromJsonText<Catalogue>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer);
            EXPECT_THAT(e.Detail(), testing::HasSubstr(c.detail));
        }
    }
    // Text that ends too early is a syntax fault and not a wrong member, yet callers get the same
    // exception type.
    EXPECT_THROW(FromJsonText<Catalogue>(R"({"episodes":[)"), JsonError);
}

TEST(JsonRecord, CollectingModeGathersEveryProblem) {
    const std::string document = (R"({"episodes":[
        {"id":"one","chapters":[{"id":1,"points":[0.5,"x",2]},{"title":"no id"}]},
        {"id":2,"locked":1},
        {"id":3}
    ]})");
    // The comparison depends on order: problems are expected in the order their places come in the
    // text. The 1 given for locked is a problem because numbers are not taken as booleans.
    const std::vector<JsonProblem> expected = {
        {"/episodes/0/id",
         "expected an integer, up to about 2.1 billion either side of 0, found the string \"one\""},
        {"/episodes/0/chapters/0/points/1",
         "expected a number, at most about 3.4e38 either side of 0, found the string \"x\""},
        {"/episodes/0/chapters/1/id",
         "missing required member, expected an integer, up to about 2.1 billion either side of 0"},
        {"/episodes/1/locked", "expected a boolean, found the number 1"},
    };
    EXPECT_EQ(CollectProblems<Catalogue>(document), expected);

    // The reader keeps what it could read around the faults.
    JsonReader reader(JsonReader::Mode::Collect);
    Catalogue catalogue;
    reader.Read(document, catalogue);
    // ASSERT stops the test here, since the lines below index into the episodes.
    ASSERT_EQ(catalogue.episodes.size(), 3u);
    // The unreadable "x" still takes up a slot, as 0.0, so the 2 after it stays at index 2.
    EXPECT_EQ(catalogue.episodes[0].chapters[0].points, (std::vector<float>{0.5f, 0.0f, 2.0f}));
    EXPECT_EQ(catalogue.episodes[2].id, 3);
    EXPECT_EQ(reader.Problems().size(), expected.size());

    EXPECT_TRUE(CollectProblems<Catalogue>(ToJsonText(SampleCatalogue())).empty());
}

// Objects and arrays opened one inside the other, `levels` in all, then closed.
std::string Nested(std::size_t levels) {
    // Even levels open an object and odd ones an array, and the closing loop runs backwards to
    // match them. Three levels give {"a":[{"a":1}]}, and none gives just 1.
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += i % 2 == 0 ? R"({"a":)" : "[";
    text += "1";
    for (std::size_t i = levels; i-- > 0;) text += i % 2 == 0 ? "}" : "]";
    return text;
}

TEST(JsonRecord, NestingBeyondTheLimitIsRefusedWhereverItIs) {
    // At the limit a value still reads, whether a record member takes it or it is skipped.
    EXPECT_NO_THROW(ParseJsonText(Nested(MaxDepth)));
    // The enclosing record is a level itself, so the nested value may use one less than the limit.
    EXPECT_NO_THROW(FromJsonText<Chapter>(R"({"id":1,"extra":)" + Nested(MaxDepth - 1) + "}"));
    // Far beyond it, and followed by another member: refused at once, without a deep call stack.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    const std::vector<std::string> texts = {Nested(MaxDepth + 1),
                                            R"({"id":1,"extra":)" + deep + R"(,"title":"t"})"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        try {
            FromJsonText<Chapter>(text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Pointer(), "");
            EXPECT_THAT(e.Detail(),
                        testing::StartsWith("nested deeper than 64 levels of objects and arrays"));
            // The message must stay short even though the text holds 100,000 brackets.
            EXPECT_LT(e.Detail().size(), 500u);
        }
        const auto problems = CollectProblems<Chapter>(text);
        // Collecting mode stops here as well: the nesting fault is the single problem, even with
        // another member after it.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_THAT(problems[0].message, testing::HasSubstr("nested deeper"));
    }
    EXPECT_THROW(ParseJsonText(deep), JsonError);
    // A member of the wrong type is skipped, and that too stops at the limit.
    const auto problems = CollectProblems<Chapter>(R"({"id":1,"points":[)" + deep + "]}");
    // The first problem is the array standing where a number belongs. Skipping over that array
    // then reaches the limit, which adds the second.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].pointer, "/points/0");
    EXPECT_THAT(problems[1].message, testing::StartsWith("nested deeper"));
}

TEST(JsonRecord, RepeatedMembersAreProblemsAndTheFirstIsKept) {
    // Repeats occur in three places: a known member, a member inside an unknown object, and the
    // unknown member itself.
    const std::string text = R"({"id":1,"title":"first","title":"second","extra":{"k":1,"k":2},"extra":0})";
    try {
        FromJsonText<Chapter>(text);
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Pointer(), "/title");
        EXPECT_EQ(e.Detail(), "duplicate member \"title\"; the first one is kept");
    }
    Chapter chapter;
    JsonReader reader(JsonReader::Mode::Collect);
    reader.Read(text, chapter);
    EXPECT_EQ(chapter.title, "first");
    EXPECT_EQ(reader.Problems(), (std::vector<JsonProblem>{
                                     {"/title", "duplicate member \"title\"; the first one is kept"},
                                     {"/extra/k", "duplicate member \"k\"; the first one is kept"},
                                     {"/extra", "duplicate member \"extra\"; the first one is kept"},
                                 }));
    EXPECT_EQ(reader.UnknownMembers().size(), 1u) << "an unknown member is reported once";
    EXPECT_THROW(ParseJsonText(R"({"a":[{"b":1,"b":1}]})"), JsonError);
}

TEST(JsonRecord, ThePointerIndexNamesEveryValueOfATree) {
    Catalogue catalogue = SampleCatalogue();
    // The index finds values by address, so the catalogue's vectors must not grow or move while it
    // is in use. Where a record and its first member share an address, the type has to tell them
    // apart.
    const PointerIndex at(catalogue);
    // This has to be a reference, because a copied episode would lie at addresses the index does
    // not hold.
    Episode& first = catalogue.episodes[0];
    EXPECT_EQ(at.Of(catalogue), "");
    EXPECT_EQ(at.Of(catalogue.episodes), "/episodes");
    // A record and its first member share an address.
    EXPECT_EQ(at.Of(first), "/episodes/0");
    EXPECT_EQ(at.Of(first.id), "/episodes/0/id");
    EXPECT_EQ(at.Of(first.chapters[1].title), "/episodes/0/chapters/1/title");
    EXPECT_EQ(at.Of(first.chapters[1].video), "/episodes/0/chapters/1/video");
    EXPECT_EQ(at.Of(first.grid[2]), "/episodes/0/grid/2");
    EXPECT_EQ(PointerIndex(first, "/base").Of(first.seen), "/base/seen");
    // It equals values inside the tree, but its address is outside it, so the lookup must fail.
    const std::int32_t elsewhere = 0;
    EXPECT_FALSE(at.Contains(elsewhere));
    EXPECT_THROW(at.Of(elsewhere), std::out_of_range);
}

// The text writer must print exactly what the tree prints: stored documents are compared and hashed.
TEST(JsonRecord, TheTextWriterPrintsWhatTheTreePrints) {
    std::string everyByte;
    // Starts at 1, so the zero byte is not covered. The loop takes in the control characters, the
    // quote and the backslash, which need escaping.
    for (int c = 1; c < 0x80; ++c) everyByte += static_cast<char>(c);
    everyByte += "\xC3\xA9\xE2\x98\x95\xF0\x9F\x98\x80\x7F";

    Catalogue full = SampleCatalogue();
    full.episodes[0].chapters[1].title = everyByte;
    full.episodes[0].chapters[1].points = {0.0f,
                                           -0.0f,
                                           1.0f,
                                           -2.5f,
                                           1e-7f,
                                           123456789.0f,
                                           3.4e38f,
                                           std::numeric_limits<float>::min(),
                                           std::numeric_limits<float>::denorm_min(),
                                           9.742e-42f};
    full.episodes[1].weight = 1e300;
    // The largest int64_t has no exact double, so its digits would change if a writer passed it
    // through one.
    full.episodes[1].seconds = std::numeric_limits<std::int64_t>::max();
    const std::vector<Catalogue> cases = {Catalogue{}, SampleCatalogue(), full};
    for (const Catalogue& catalogue : cases) {
        EXPECT_EQ(JsonTextWriter().Write(catalogue), ToCompactText(ToJson(catalogue)));
    }
    EXPECT_EQ(JsonTextWriter().Write(std::vector<std::int32_t>{}), "[]");
    EXPECT_EQ(JsonTextWriter().Write(std::string("a\"b\\c\x01")), R"("a\"b\\c\u0001")");
}

TEST(JsonRecord, ValuesJsonCannotHoldAreRejectedWhenWriting) {
    Catalogue badNumber = SampleCatalogue();
    // The fault is put at index 1 on each level, so a writer that loses count of its position
    // gives the wrong pointer.
    badNumber.episodes[1].chapters = {Chapter{}, Chapter{}};
    badNumber.episodes[1].chapters[1].points = {1.0f, std::numeric_limits<float>::infinity()};
    Catalogue badText = SampleCatalogue();
    badText.episodes[0].chapters[1].title = "bad \xFF byte";
    Catalogue badDouble = SampleCatalogue();
    badDouble.episodes[1].weight = std::nan("");
    const struct {
        const Catalogue& catalogue;
        std::string pointer;
    } cases[] = {
        {badNumber, "/episodes/1/chapters/1/points/1"},
        {badText, "/episodes/0/chapters/1/title"},
        {badDouble, "/episodes/1/weight"},
    };
    for (const auto& c : cases) {
        std::string treeMessage;
        try {
            ToJson(c.catalogue);
            ADD_FAILURE() << "no error from the tree writer at " << c.pointer;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer);
            // Kept so that the text writer's message can be compared with it word for word. It
            // stays empty if the tree writer does not throw, and then the second comparison fails
            // too.
            treeMessage = e.what();
        }
        try {
            JsonTextWriter().Write(c.catalogue);
            ADD_FAILURE() << "no error from the text writer at " << c.pointer;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer);
            EXPECT_EQ(e.what(), treeMessage);
        }
    }
}

}  // namespace
}  // namespace engine::json
