/*
 * Copies text character by character, escaping the backslash too, so that a real tab (\t) and a
 * backslash followed by the letter t (\\t) stay distinct in the output.
 */
#include "app/TabCell.h"

namespace reelplay {

std::string TabCell(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace reelplay
