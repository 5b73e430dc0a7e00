#include "engine/json/JsonTextWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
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

namespace {

// A positive float's shortest decimal digits, without leading or trailing zeros, and where the
// decimal point falls, counted in digits from the first.
struct Decimal {
    std::array<char, 32> digits{};
    std::size_t count = 0;
    int point = 0;
};

// FloatToText's digits (the decimal FloatToJson's double is nearest to) are that double's shortest
// form too, so only their layout differs: "123456792" "0.001" "1.1754944e-38".
Decimal ShortestDecimal(float magnitude) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), magnitude);
    (void)error;  // 32 characters always fit a float
    Decimal decimal;
    bool fraction = false;
    const char* at = text.data();
    for (; at != end && *at != 'e'; ++at) {
        if (*at == '.') {
            fraction = true;
        } else if (decimal.count == 0 && *at == '0') {
            if (fraction) --decimal.point;
        } else {
            decimal.digits[decimal.count++] = *at;
            if (!fraction) ++decimal.point;
        }
    }
    if (at != end) decimal.point += std::atoi(at + 1);
    while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') --decimal.count;
    return decimal;
}

}  // namespace

void JsonTextWriter::AppendFloat(std::string& out, float value) {
    if (std::signbit(value)) out += '-';
    if (value == 0.0f) {
        out += "0.0";
        return;
    }
    const Decimal decimal = ShortestDecimal(std::fabs(value));
    const std::size_t count = decimal.count;
    const int point = decimal.point;
    const std::string_view shown(decimal.digits.data(), count);
    const int length = static_cast<int>(count);
    // The library writes plain notation for a point from -3 to 15, else an exponent of two digits at least.
    if (length <= point && point <= 15) {
        out += shown;
        out.append(static_cast<std::size_t>(point - length), '0');
        out += ".0";
    } else if (0 < point && point <= 15) {
        out += shown.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += shown.substr(static_cast<std::size_t>(point));
    } else if (-4 < point && point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += shown;
    } else {
        out += shown.substr(0, 1);
        if (count > 1) {
            out += '.';
            out += shown.substr(1);
        }
        const int exponent = point - 1;
        out += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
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
