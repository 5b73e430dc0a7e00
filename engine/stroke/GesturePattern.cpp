/*
 * Converts points between Vec2 and the JSON form [x, y]. Writing prefers plain integers for whole
 * coordinates, while reading accepts exactly two numbers that fit a finite float.
 */
#include "engine/stroke/GesturePattern.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"

namespace {

// Whole numbers without a fraction, so a stroke of canvas points reads as it was drawn.
nlohmann::ordered_json Number(float value) {
    // 3.0 is written as 3, while 2.5 goes on to FloatToJson. The size limit also keeps infinity,
    // which equals its own truncation, away from the integer cast.
    if (std::trunc(value) == value && std::abs(value) < 1e7f) return static_cast<std::int64_t>(value);
    return engine::json::FloatToJson(value);
}

}  // namespace

void engine::json::Traits<engine::Vec2>::Write(nlohmann::ordered_json& out, const engine::Vec2& value) {
    out = nlohmann::ordered_json::array({Number(value.x), Number(value.y)});
}

void engine::json::Traits<engine::Vec2>::Read(const nlohmann::ordered_json& in, engine::Vec2& value) {
    if (!in.is_array() || in.size() != 2)
        throw JsonError("", "expected " + Expected() + ", found " + DescribeJsonValue(in));
    float xy[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& number = in[i];
        // Anything but a number becomes NaN, so the single check below rejects wrong types and
        // unusable numbers alike.
        const double v = number.is_number() ? number.get<double>() : std::numeric_limits<double>::quiet_NaN();
        // Tested as a double before narrowing: 1e39 is finite here but has no finite float.
        if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
            throw JsonError("/" + std::to_string(i),
                            "expected a finite number, found " + DescribeJsonValue(number));
        xy[i] = static_cast<float>(v);
    }
    value = {xy[0], xy[1]};
}
