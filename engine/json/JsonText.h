#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// Compact text (no white space), object members in the order they hold. Throws JsonError when a
// string in the value is not valid UTF-8.
std::string ToCompactText(const nlohmann::ordered_json& value);

// Parses one JSON document, nested at most MaxDepth deep and with no member twice in an object.
// Throws JsonError saying where the text is malformed.
nlohmann::ordered_json ParseJsonText(std::string_view text);

// The text as it may appear in a message: at most `limit` bytes of it (cut at a character
// boundary), followed by "... (N bytes)" when it was cut.
std::string Excerpt(std::string_view text, std::size_t limit = 200);

// A float as the number its shortest decimal form denotes, so 0.1f is written as 0.1 and still
// reads back as exactly 0.1f.
nlohmann::ordered_json FloatToJson(float value);

// The shortest decimal text that reads back as exactly this float ("0.1", "1", "-3.5e-07").
std::string FloatToText(float value);

// A short description of a value for error messages: "the string \"abc\"", "the number 3.5",
// "an array", "null".
std::string DescribeJsonValue(const nlohmann::ordered_json& value);

// Appends "/name" to a JSON pointer, escaping '~' and '/' in the name.
void AppendPointerToken(std::string& pointer, std::string_view name);

bool IsValidUtf8(std::string_view text);

}  // namespace engine::json
