/*
 * Appends strings and doubles to the writer's shared output, _out. Both functions test the value
 * before appending, so a refused one adds nothing to the text.
 */
#include "engine/content/RecordTextWriter.h"

#include <cstdio>

namespace engine {

bool RecordTextWriter::AppendString(std::string_view text) {
    if (!json::IsValidUtf8(text)) return false;
    _out += '"';
    std::size_t plain = 0;  // start of the run of characters that need no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass through unescaped, their UTF-8 having been checked above.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        _out.append(text.data() + plain, i - plain);
        // The next run starts after the escaped character: in a"b the quote at 1 flushes "a" and
        // sets plain to 2, and the append after the loop adds "b".
        plain = i + 1;
        switch (c) {
            case '"':
                _out += "\\\"";
                break;
            case '\\':
                _out += "\\\\";
                break;
            case '\b':
                _out += "\\b";
                break;
            case '\t':
                _out += "\\t";
                break;
            case '\n':
                _out += "\\n";
                break;
            case '\f':
                _out += "\\f";
                break;
            case '\r':
                _out += "\\r";
                break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                _out += escape;
            }
        }
    }
    _out.append(text.data() + plain, text.size() - plain);
    _out += '"';
    return true;
}

bool RecordTextWriter::AppendDouble(double value) {
    // Needed because nlohmann dumps infinity and NaN as null, which would silently lose the value.
    if (!std::isfinite(value)) return false;
    // nlohmann's own number format (integral values end in ".0"), so both writers give one text.
    _out += nlohmann::ordered_json(value).dump();
    return true;
}

}  // namespace engine
