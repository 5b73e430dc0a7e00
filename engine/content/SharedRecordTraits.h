#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonTraits.h"
#include "engine/json/JsonWriter.h"

namespace engine {

// JSON traits for a record held by std::shared_ptr, so records shared between assets and the
// game's state still read and write as plain nested objects. Derive a specialisation from it:
//
//   template <> struct engine::json::Traits<std::shared_ptr<Episode>> : engine::SharedRecordTraits<Episode>
//   {};
//
// Reading always makes a new object. Every problem inside the record is reported: the first one
// under its own pointer, the others appended to its message with pointers relative to the record.
template <class T>
struct SharedRecordTraits {
    static std::string Expected() { return json::ExpectedText<T>(); }

    static void Write(nlohmann::ordered_json& out, const std::shared_ptr<T>& value) {
        if (value == nullptr) throw json::JsonError("", "cannot write a missing record");
        out = json::JsonWriter().Write(*value);
    }

    static void Read(const nlohmann::ordered_json& in, std::shared_ptr<T>& value) {
        auto record = std::make_shared<T>();
        json::JsonReader reader(json::JsonReader::Mode::Collect);
        reader.Read(in, *record);
        value = std::move(record);
        const auto& problems = reader.Problems();
        if (problems.empty()) return;
        std::string detail = problems.front().message;
        if (problems.size() > 1) {
            detail += "; also in this record: ";
            for (std::size_t i = 1; i < problems.size(); ++i) {
                if (i > 1) detail += "; ";
                detail += json::FormatJsonProblem(problems[i].pointer, problems[i].message);
            }
        }
        throw json::JsonError(problems.front().pointer, detail);
    }
};

}  // namespace engine
