#pragma once

#include <string>
#include <string_view>

#include "engine/content/RecordTextReader.h"
#include "engine/content/RecordTextWriter.h"

namespace game {

// Conversions between records and their compact JSON text; the same text and records as
// engine::json gives, without the JSON tree in between.
class DataExtensions {
public:
    // Throws engine::json::JsonError naming the member for a value JSON cannot hold.
    template <class T>
    static std::string ToJson(const T& record) {
        return engine::RecordTextWriter::Write(record);
    }

    // A new record; members missing from the text keep the value a new record has. Throws
    // engine::json::JsonError naming the JSON pointer and the problem.
    template <class T>
    static T ToDeserialized(std::string_view json) {
        return engine::RecordTextReader::Read<T>(json);
    }
};

}  // namespace game
