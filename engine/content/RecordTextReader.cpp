/*
 * Scans JSON tokens in place by moving one shared cursor, _p, towards _end. A failed scan may
 * leave _p partway through a token, so callers give up rather than retry. Strings start on a path
 * that copies nothing and switch to a copying one at the first byte that needs attention. Skipping
 * a value runs the same scanners recursively, so ignored members must be well formed too.
 */
#include "engine/content/RecordTextReader.h"

namespace engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for a character that is not a hex digit, which hex4 below tests for.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lead byte holds the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
// Surrogates are not checked here, so the caller must join or reject them first.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

// The caller must have seen the opening quote at _p, as it is stepped over unchecked. The
// resulting view is valid only while the text, or storage after an escape, lives unchanged.
bool RecordTextReader::String(std::string_view& view, std::string& storage) {
    ++_p;  // the opening quote
    const char* start = _p;
    while (_p != _end) {
        const auto c = static_cast<unsigned char>(*_p);
        if (c == '"') {
            view = std::string_view(start, static_cast<std::size_t>(_p - start));
            ++_p;
            return true;
        }
        // Bytes from 0x80 up also leave this path, because only StringSlow checks UTF-8. Control
        // characters go there to be refused.
        if (c == '\\' || c < 0x20 || c >= 0x80) return StringSlow(start, view, storage);
        ++_p;
    }
    return false;
}

bool RecordTextReader::StringSlow(const char* start, std::string_view& view, std::string& storage) {
    // Keeps the plain prefix already scanned; _p still stands on the byte that stopped String, so
    // the loop below examines it again.
    storage.assign(start, _p);
    while (_p != _end) {
        const char c = *_p;
        if (c == '"') {
            ++_p;
            // Raw bytes were copied as they are; escapes only ever add well-formed sequences.
            if (!json::IsValidUtf8(storage)) return false;
            // Taken only once storage is complete, since an append may move its buffer.
            view = storage;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (c != '\\') {
            storage += c;
            ++_p;
            continue;
        }
        if (++_p == _end) return false;
        switch (*_p++) {
            case '"':
                storage += '"';
                break;
            case '\\':
                storage += '\\';
                break;
            case '/':
                storage += '/';
                break;
            case 'b':
                storage += '\b';
                break;
            case 'f':
                storage += '\f';
                break;
            case 'n':
                storage += '\n';
                break;
            case 'r':
                storage += '\r';
                break;
            case 't':
                storage += '\t';
                break;
            case 'u': {
                auto hex4 = [this](std::uint32_t& value) {
                    // Checked up front so the four reads below stay inside the text.
                    if (_end - _p < 4) return false;
                    value = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int digit = HexValue(*_p++);
                        if (digit < 0) return false;
                        value = (value << 4) | static_cast<std::uint32_t>(digit);
                    }
                    return true;
                };
                std::uint32_t unit = 0;
                if (!hex4(unit)) return false;
                // A low surrogate is valid only as the second half of a pair, which is consumed
                // below together with its high half.
                if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
                    _p += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(storage, unit);
                break;
            }
            default:
                return false;
        }
    }
    return false;
}

bool RecordTextReader::Number(std::string_view& text, bool& integral) {
    const char* start = _p;
    Consume('-');
    // A leading zero ends the integer part, so "012" yields "0" and leaves _p on the 1, where the
    // caller finds no comma, closing bracket or end and fails.
    if (Consume('0')) {
    } else if (_p != _end && *_p >= '1' && *_p <= '9') {
        while (_p != _end && IsDigit(*_p)) ++_p;
    } else {
        return false;
    }
    integral = true;
    if (Consume('.')) {
        integral = false;
        if (_p == _end || !IsDigit(*_p)) return false;
        while (_p != _end && IsDigit(*_p)) ++_p;
    }
    if (_p != _end && (*_p == 'e' || *_p == 'E')) {
        integral = false;
        ++_p;
        if (!Consume('+')) Consume('-');
        if (_p == _end || !IsDigit(*_p)) return false;
        while (_p != _end && IsDigit(*_p)) ++_p;
    }
    text = std::string_view(start, static_cast<std::size_t>(_p - start));
    return true;
}

// Expects text that Number accepted, so it is never empty. Integers are tried as signed, then
// unsigned, then as a double: 18446744073709551615 fits only the second, and one more than that
// falls through to the last.
bool RecordTextReader::NumberAsDouble(std::string_view text, bool integral, double& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (integral) {
        // Integers are held as integers first, so "-0" is 0 and not -0.0.
        std::int64_t signedValue = 0;
        if (std::from_chars(first, last, signedValue).ec == std::errc()) {
            out = static_cast<double>(signedValue);
            return true;
        }
        std::uint64_t unsignedValue = 0;
        if (text.front() != '-' && std::from_chars(first, last, unsignedValue).ec == std::errc()) {
            out = static_cast<double>(unsignedValue);
            return true;
        }
    }
    const auto result = std::from_chars(first, last, out);
    // An exponent out of range, as in 1e999, sets ec and is refused.
    return result.ec == std::errc() && result.ptr == last;
}

bool RecordTextReader::Literal(std::string_view word) {
    // The length test must come first, as the comparison reads word.size() characters from _p.
    if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
        return false;
    _p += word.size();
    return true;
}

// Callers start at depth 0 and each nested container adds one, so the limit bounds the recursion
// on deeply nested input. A value at depth MaxSkipDepth is still accepted.
bool RecordTextReader::SkipValue(int depth) {
    if (_p == _end || depth > MaxSkipDepth) return false;
    switch (*_p) {
        case '"': {
            std::string_view view;
            std::string storage;
            return String(view, storage);
        }
        case '{': {
            ++_p;
            SkipSpace();
            if (Consume('}')) return true;
            for (;;) {
                std::string_view key;
                std::string storage;
                // Also rejects a trailing comma: after the one in {"a":1,} the loop comes back
                // here and finds '}' instead of a quote.
                if (!Next('"') || !String(key, storage)) return false;
                SkipSpace();
                if (!Consume(':')) return false;
                SkipSpace();
                if (!SkipValue(depth + 1)) return false;
                SkipSpace();
                if (Consume('}')) return true;
                if (!Consume(',')) return false;
                SkipSpace();
            }
        }
        case '[': {
            ++_p;
            SkipSpace();
            if (Consume(']')) return true;
            for (;;) {
                if (!SkipValue(depth + 1)) return false;
                SkipSpace();
                if (Consume(']')) return true;
                if (!Consume(',')) return false;
                SkipSpace();
            }
        }
        case 't':
            return Literal("true");
        case 'f':
            return Literal("false");
        case 'n':
            return Literal("null");
        // Anything else must be a number, so stray characters fail here, including the ']' after a
        // trailing comma in an array.
        default: {
            std::string_view text;
            bool integral = false;
            return Number(text, integral);
        }
    }
}

}  // namespace engine
