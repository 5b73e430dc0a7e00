#pragma once

#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace game {

// Conversions between records and their compact JSON text.
class DataExtensions {
public:
    // Throws engine::json::JsonError naming the member for a value JSON cannot hold.
    template <class T>
    static std::string ToJson(const T& record) {
        return engine::json::ToJsonText(record);
    }

    // A new record; members missing from the text keep the value a new record has, members no
    // record declares are skipped. Throws engine::json::JsonError naming the JSON pointer and the
    // problem (a member given twice, or nesting deeper than engine::json::MaxDepth, among them).
    template <class T>
    static T ToDeserialized(std::string_view json) {
        return engine::json::FromJsonText<T>(json);
    }
};

}  // namespace game
