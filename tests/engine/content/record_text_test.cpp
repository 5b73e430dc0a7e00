/*
 * Holds RecordTextWriter and RecordTextReader to the results of json::ToJsonText and
 * json::FromJsonText, which act as the reference for text, values and error messages. Rich gathers
 * the member kinds to be covered, and Sample fills it with values that are hard to write exactly.
 * Outcome turns a result or a JsonError into a string, so that success and failure are compared in
 * the same way. TryWrite and TryRead show whether the fast path coped by itself; where it gives
 * up, Write and Read must still match the reference.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/AssetRef.h"
#include "engine/content/RecordTextReader.h"
#include "engine/content/RecordTextWriter.h"
#include "engine/content/SharedRecordTraits.h"
#include "engine/content/SpriteRef.h"
#include "engine/json/Json.h"

namespace record_text_test {

// The gap between the values shows that the number is what gets stored: the texts below carry kind
// as 5, not as a position or a name.
enum class Kind : std::uint8_t { A = 0, B = 5 };

struct Leaf {
    std::int32_t id = 0;
    // Not empty by default, so a member missing from the text can be told from one read as empty.
    std::string name = "leaf";
    float x = 0;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("x", x);
    }
};

// Goes through its own Traits, as a game type the codec has no native path for.
struct Pair {
    int first = 0;
    int second = 0;
};

struct Rich {
    bool flag = false;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    std::uint8_t u8 = 0;
    Kind kind = Kind::A;
    float f = 0;
    double d = 0;
    std::string text;
    // Elements of vector<bool> are proxies, not bool objects, so code that binds a bool& to an
    // element doesn't work here.
    std::vector<bool> bits;
    std::vector<std::vector<std::int32_t>> grid;
    std::vector<float> floats;
    Leaf leaf;
    std::vector<std::shared_ptr<Leaf>> shared;
    engine::AssetRef<Leaf> ref;
    engine::SpriteRef sprite;
    Pair pair;
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        // The one required member, so the texts meant to read well must contain it; {"f":1} fails
        // for lack of it.
        v("i32", i32, engine::json::Required);
        v("i64", i64);
        v("u8", u8);
        v("kind", kind);
        v("f", f);
        v("d", d);
        v("text", text);
        v("bits", bits);
        v("grid", grid);
        v("floats", floats);
        v("leaf", leaf);
        v("shared", shared);
        v("ref", ref);
        v("sprite", sprite);
        v("pair", pair);
    }
};

}  // namespace record_text_test

// Must be declared before anything instantiates the traits for this pointer type, so it stands
// ahead of the tests that read or write Rich.
template <>
struct engine::json::Traits<std::shared_ptr<record_text_test::Leaf>>
    : engine::SharedRecordTraits<record_text_test::Leaf> {};

template <>
struct engine::json::Traits<record_text_test::Pair> {
    static void Write(nlohmann::ordered_json& out, const record_text_test::Pair& value) {
        // Two integers in braces make a JSON array; nlohmann builds an object only when the
        // elements are themselves pairs that begin with a string.
        out = {value.first, value.second};
    }
    static void Read(const nlohmann::ordered_json& in, record_text_test::Pair& value) {
        // The size is checked before indexing, as operator[] on a const array doesn't check its
        // bounds. The plain runtime_error reaches callers as a JsonError, which the "pair":[1]
        // case below relies on.
        if (!in.is_array() || in.size() != 2) throw std::runtime_error("expected a pair of integers");
        value.first = in[0].get<int>();
        value.second = in[1].get<int>();
    }
};

namespace engine {
namespace {

using record_text_test::Kind;
using record_text_test::Leaf;
using record_text_test::Rich;

// What a conversion gives: the text, or the error's message.
template <class F>
std::string Outcome(F&& convert) {
    // Catches only JsonError, so an error of another type fails the test instead of being
    // compared.
    try {
        return convert();
    } catch (const json::JsonError& e) {
        return std::string("JsonError: ") + e.what();
    }
}

std::string ReadByCodec(const std::string& text) {
    // Writing the record back with the reference writer lets the two readers be compared as text.
    // Rich has no equality operator, and text also keeps -0.0 apart from 0.0.
    return Outcome([&] { return json::ToJsonText(RecordTextReader::Read<Rich>(text)); });
}
std::string ReadByReference(const std::string& text) {
    return Outcome([&] { return json::ToJsonText(json::FromJsonText<Rich>(text)); });
}

Rich Sample() {
    Rich rich;
    rich.flag = true;
    rich.i32 = std::numeric_limits<std::int32_t>::min();
    rich.i64 = std::numeric_limits<std::int64_t>::max();
    rich.u8 = 255;
    rich.kind = Kind::B;
    rich.f = 0.1f;
    rich.d = 1.0 / 3.0;
    rich.text = "quote \" backslash \\ slash / \b\f\n\r\t \x01\x1f del \x7f é 😀";
    rich.bits = {true, false, true};
    rich.grid = {{1, 2}, {}, {-3}};
    // Includes the largest finite float, 2^24 (16777216), and a subnormal: 5e-45f is rounded to 4
    // × 2^-149, about 5.6e-45, whose shortest text is 6e-45.
    rich.floats = {1.0f, -0.0f, 1e-7f, 3.4028235e38f, 16777216.0f, 1e20f, 123.456f, -250.5f, 5e-45f};
    rich.leaf = {7, "", 2.5f};
    rich.shared = {std::make_shared<Leaf>(Leaf{1, "a", 0.25f}), std::make_shared<Leaf>()};
    rich.ref = AssetRef<Leaf>("leaves/a.json");
    rich.sprite = {"pictures/a.png"};
    rich.pair = {3, -4};
    return rich;
}

TEST(RecordTextWriterTest, WritesTheReferenceText) {
    const Rich rich = Sample();
    // TryWrite returns an optional, so equality also proves that the fast path didn't give up.
    EXPECT_EQ(RecordTextWriter::TryWrite(rich), json::ToJsonText(rich));
    EXPECT_EQ(RecordTextWriter::TryWrite(Rich{}), json::ToJsonText(Rich{}));
    EXPECT_EQ(RecordTextWriter::Write(rich.floats),
              "[1.0,-0.0,1e-07,3.4028235e+38,16777216.0,1e+20,123.456,-250.5,6e-45]");
}

TEST(RecordTextWriterTest, ReportsUnwritableValuesAsTheReferenceDoes) {
    Rich nan = Sample();
    nan.floats[2] = std::nanf("");
    Rich badText = Sample();
    // 0xC3 opens a two-byte UTF-8 sequence and 0x28 can't continue it, so the name is not valid
    // UTF-8. Each call of Sample makes new Leaf objects, which keeps this change out of the other
    // two records.
    badText.shared[1]->name = "\xC3\x28";
    Rich hole = Sample();
    hole.shared.push_back(nullptr);
    for (const Rich* rich : {&nan, &badText, &hole}) {
        const std::string expected = Outcome([&] { return json::ToJsonText(*rich); });
        // Makes sure the reference really fails, with a pointer to the value, before its message
        // is used as the expected one.
        EXPECT_THAT(expected, testing::StartsWith("JsonError: /"));
        EXPECT_EQ(RecordTextWriter::TryWrite(*rich), std::nullopt);
        EXPECT_EQ(Outcome([&] { return RecordTextWriter::Write(*rich); }), expected);
    }
}

TEST(RecordTextReaderTest, ReadsWhatTheReferenceReads) {
    const std::vector<std::string> texts{
        json::ToJsonText(Sample()),
        " \t\r\n{ \"i32\" : 1 , \"text\" : \"\" }\n",
        R"({"i32":-0,"f":-0,"d":-0.0,"u8":0})",
        R"({"i32":2,"text":"\u00e9\u00E9 \ud83d\ude00 \/ \u0000 raw é","sprite":"p\"q.png"})",
        R"({"i32":3,"f":3,"d":1e2,"floats":[1E-3,-2.5e+3,18446744073709551615,99999999999999999999,0.30000000000000004]})",
        R"({"i32":4,"i64":-9223372036854775808,"kind":5,"bits":[false],"grid":[[],[1,2,3]]})",
        R"({"\u0069\u0033\u0032":5,"unknown":{"deep":[[{"x":null}],true,"s",-1.5e3]},"leaf":{"id":1,"extra":[]}})",
        R"({"i32":6,"shared":[{},{"id":2,"name":"b","x":0.5}],"ref":"","pair":[1,2]})",
    };
    // Rare forms the fast path leaves to the reference reader.
    const std::vector<std::string> rare{
        R"({"i32":7,"i32":8,"leaf":{"id":1},"leaf":{"name":"only the last object counts"}})",
        R"({"i32":9.0,"u8":2.0})",
        "\xEF\xBB\xBF{\"i32\":10}",
    };
    for (const auto* group : {&texts, &rare}) {
        for (const auto& text : *group) {
            const std::string expected = ReadByReference(text);
            // Without this check, two readers failing with the same message would count as
            // agreement.
            EXPECT_THAT(expected, testing::Not(testing::StartsWith("JsonError"))) << text;
            EXPECT_EQ(ReadByCodec(text), expected) << text;
            Rich fast;
            // The group's address tells which result is due: true for the common texts, false for
            // the rare ones, which Read still handles.
            EXPECT_EQ(RecordTextReader::TryRead(text, fast), group == &texts) << text;
        }
    }
}

TEST(RecordTextReaderTest, ReportsProblemsAsTheReferenceDoes) {
    // Several values lie just past a limit: 2147483648 is one above the int32 maximum, 256 one
    // above that of uint8, and 1e39 exceeds the largest float, about 3.4e38.
    const std::vector<std::string> texts{
        "",
        R"({"i32":1)",
        R"({"i32":1} x)",
        R"({"i32":1,})",
        R"({"f":1})",
        R"({"i32":"1"})",
        R"({"i32":2147483648})",
        R"({"i32":1.5})",
        R"({"i32":1,"u8":256})",
        R"({"i32":1,"f":1e39})",
        R"({"i32":1,"flag":null})",
        R"({"i32":1,"text":"\ud800"})",
        R"({"i32":1,"text":"\udc00\ud800"})",
        "{\"i32\":1,\"text\":\"tab\there\"}",
        "{\"i32\":1,\"text\":\"\xC3\x28\"}",
        R"({"i32":1,"text":"\x"})",
        R"({"i32":01})",
        R"({"i32":1,"d":.5})",
        R"({"i32":1,"shared":[{"id":"x","name":2}]})",
        R"({"i32":1,"ref":3})",
        R"({"i32":1,"pair":[1]})",
        R"({"i32":1,"grid":[[1],"no"]})",
        R"({"i32":1,"unknown":[1,]})",
        R"([1])",
    };
    for (const auto& text : texts) {
        const std::string expected = ReadByReference(text);
        EXPECT_THAT(expected, testing::StartsWith("JsonError")) << text;
        EXPECT_EQ(ReadByCodec(text), expected) << text;
        Rich fast;
        // Bad input makes TryRead return false, not throw; the error with its message comes from
        // Read.
        EXPECT_FALSE(RecordTextReader::TryRead(text, fast)) << text;
    }
    // The JSON parser reports a number too large for a double as an overflow of its own kind.
    EXPECT_THAT(ReadByCodec(R"({"i32":1,"d":1e400})"),
                testing::AllOf(testing::StartsWith("JsonError: (root): unparsable JSON text: "),
                               testing::HasSubstr("number overflow")));
}

TEST(RecordTextReaderTest, ReadsSharedRecordsAsNewObjects) {
    const std::string text = R"({"i32":1,"shared":[{"id":1},{"id":1}]})";
    const Rich rich = RecordTextReader::Read<Rich>(text);
    ASSERT_EQ(rich.shared.size(), 2u);
    EXPECT_NE(rich.shared[0], rich.shared[1]);
    EXPECT_EQ(rich.shared[1]->name, "leaf") << "a missing member keeps the value of a new record";
    EXPECT_EQ(rich.ref.Path(), "");
}

}  // namespace
}  // namespace engine
