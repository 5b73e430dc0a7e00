#include "engine/json/JsonTextWriter.h"

#include <array>
#include <string>

namespace engine::json {

std::string JsonTextWriter::Pointer() const {
    std::string pointer;
    for (const Step& step : _path) {
        if (step.member)
            AppendPointerToken(pointer, step.name);
        else
            pointer += '/' + std::to_string(step.index);
    }
    return pointer;
}

void JsonTextWriter::AppendNumber(std::string& out, double value) {
    // The library's own conversion, as its printer calls it: its shortest form is not always the
    // shortest decimal (9.742e-42f's double prints as 9.742000000000001e-42), and both writers must
    // give one text.
    std::array<char, 64> text{};
    const char* end = nlohmann::detail::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), static_cast<std::size_t>(end - text.data()));
}

void JsonTextWriter::AppendFloat(std::string& out, float value) {
    AppendNumber(out, FloatToJson(value).get<double>());
}

void JsonTextWriter::AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // start of the run of bytes copied as they are
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text, plain, at - plain);
        plain = at + 1;
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 0xF];
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

}  // namespace engine::json
