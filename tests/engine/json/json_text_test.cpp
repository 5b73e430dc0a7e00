/*
 * Checks the plain text side of JSON without records: how numbers and trees are printed, what the
 * parser refuses, which bytes count as UTF-8 and how pointer tokens are escaped. Faults in parsing
 * and printing are expected as JsonError.
 */
#include <bit>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/json/Json.h"

namespace engine::json {
namespace {

struct FloatCase {
    float value;
    const char* text;
};

TEST(JsonText, FloatsAreWrittenInShortestFormAndReadBackExactly) {
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {0.8f, "0.8"},
        {1.0f, "1.0"},
        {-2.5e-7f, "-2.5e-07"},
        {123456.79f, "123456.79"},
        {3.4028235e38f, "3.4028235e+38"},  // the largest float
        {1e-45f, "1e-45"},                 // the smallest subnormal
        {-0.0f, "-0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = ToCompactText(FloatToJson(c.value));
        EXPECT_EQ(text, c.text);
        // The bits are compared because == treats -0.0 and 0.0 as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(FromJsonText<float>(text)),
                  std::bit_cast<std::uint32_t>(c.value));
    }
}

TEST(JsonText, CompactTextKeepsMemberOrder) {
    const auto value = ParseJsonText(R"( { "zeta" : 1, "alpha" : [ true, null, "x" ],
                                           "mid" : { "b" : 2.5, "a" : { } } } )");
    EXPECT_EQ(ToCompactText(value), R"({"zeta":1,"alpha":[true,null,"x"],"mid":{"b":2.5,"a":{}}})");
}

TEST(JsonText, NumbersBeyondADoubleAreAJsonErrorToo) {
    // 1e400 is valid JSON grammar, but a double ends near 1.8e308.
    EXPECT_THROW(ParseJsonText(R"({"x": 1e400})"), JsonError);
}

TEST(JsonText, UnparsableTextThrowsJsonError) {
    try {
        ParseJsonText(R"({"episodes": [1, 2)");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Pointer(), "");
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
    }
}

TEST(JsonText, InvalidUtf8CannotBeWritten) {
    // The name ends in a lead byte whose continuation byte is absent.
    nlohmann::ordered_json value = {{"name", std::string("caf\xC3", 4)}};
    EXPECT_THROW(ToCompactText(value), JsonError);

    EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC"));
    // In order: a lone lead byte, an overlong slash, a surrogate, a value above U+10FFFF, a stray
    // continuation byte and a byte UTF-8 does not use.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xFF"}) {
        EXPECT_FALSE(IsValidUtf8(bad))
            << "lead byte " << static_cast<int>(static_cast<unsigned char>(bad[0]));
    }
}

TEST(JsonText, PointerTokensAreEscaped) {
    std::string pointer = "/a";
    // The tilde must be escaped before the slash, or the ~ in ~1 would be escaped again.
    AppendPointerToken(pointer, "b/c~d");
    EXPECT_EQ(pointer, "/a/b~1c~0d");
}

}  // namespace
}  // namespace engine::json
