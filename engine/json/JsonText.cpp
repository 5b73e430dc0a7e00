/*
 * Converts between JSON trees, floats and text, and prepares document content for messages.
 * Parsing goes through JsonReader, so a tree obeys the same depth and duplicate rules as a record;
 * the reader in turn uses the excerpt, description and pointer helpers here to word its problems.
 * The functions keep no state between calls.
 */
#include "engine/json/JsonText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "engine/json/JsonError.h"
#include "engine/json/JsonReader.h"

namespace engine::json {

// The library throws on a string that is not valid UTF-8. The error is passed on at the root,
// since the member's place is not known here.
std::string ToCompactText(const nlohmann::ordered_json& value) {
    try {
        return value.dump();
    } catch (const nlohmann::ordered_json::type_error& e) {
        throw JsonError("", std::string("cannot write JSON text: ") + e.what());
    }
}

nlohmann::ordered_json ParseJsonText(std::string_view text) {
    nlohmann::ordered_json value;
    JsonReader().Read(text, value);
    return value;
}

// The limit counts bytes of the text kept, not the suffix. With limit 5, "abcdé" is 6 bytes and
// byte 5 continues the last letter, so the cut moves to 4 and gives "abcd... (6 bytes)".
std::string Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t end = limit;
    // Back up to the start of a UTF-8 sequence so the excerpt stays valid text.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Without a precision, to_chars writes the shortest text that reads back as the same float.
std::string FloatToText(float value) {
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)error;  // 32 characters always fit a float
    return std::string(buffer.data(), end);
}

// Widening 0.1f directly gives 0.10000000149011612; going through its shortest text gives the
// double 0.1, which prints as 0.1.
nlohmann::ordered_json FloatToJson(float value) {
    const std::string text = FloatToText(value);
    double shortest = static_cast<double>(value);
    // Non-finite values have no JSON form; keep them as they are and let the caller reject them.
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}

std::string DescribeJsonValue(const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::null:
            return "null";
        case Type::boolean:
            return std::string("the boolean ") + (value.get<bool>() ? "true" : "false");
        case Type::number_integer:
        case Type::number_unsigned:
        case Type::number_float:
            return "the number " + value.dump();
        case Type::string: {
            constexpr std::size_t limit = 40;
            const auto& text = value.get_ref<const std::string&>();
            const bool cut = text.size() > limit;
            // The cut is by bytes and may split a UTF-8 sequence, so the dump below replaces bad
            // bytes where the default handler would throw. Dumping also adds the quotes and
            // escapes control characters.
            const nlohmann::ordered_json shown = cut ? text.substr(0, limit) : text;
            return "the string " +
                   shown.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                   (cut ? "..." : "");
        }
        case Type::array:
            return "an array";
        case Type::object:
            return "an object";
        case Type::binary:
            return "a binary value";
        case Type::discarded:
            return "a discarded value";
    }
    return "an unknown value";
}

// Escapes in one pass, so the tilde of a new ~1 is not escaped again: a/b~c is appended as
// /a~1b~0c. An empty name still adds its slash.
void AppendPointerToken(std::string& pointer, std::string_view name) {
    pointer += '/';
    for (char c : name) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

// The lead byte gives the sequence length and the top bits of the code point, and each following
// byte adds six more: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // Checked before the loop so that a sequence cut off at the end of the text is not read
        // past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::array<std::uint32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two
        // bytes must reach, and is refused.
        if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace engine::json
