// engine/json: JSON for records. A record declares its members once (Fields); reading, writing and
// walking records go over that declaration on nlohmann-json's ordered_json, so members keep their
// written order. Problems are JsonErrors naming the member by JSON pointer, thrown or collected.
// Types the records hold beyond plain values take part through Traits. ReadJsonFile reads a document
// from disk, gzip-compressed or not. Depends on nlohmann-json, the log and zlib.

#pragma once

// Record serialisation by member name. A record declares its members in order:
//
//   struct Chapter {
//       int32_t id = 0;
//       std::string title;
//       std::vector<float> points;
//       template <class V> void Fields(V& v) {
//           v("id", id, json::Required);
//           v("title", title);
//           v("points", points);
//       }
//   };
//
// Members may be bool, integers, float, double, std::string, enums (written as their integer
// value), std::vector of any of these, nested records, std::shared_ptr to records, whole JSON values
// (nlohmann::ordered_json), and types that define engine::json::Traits<T>.
//
// One reader (JsonReader, from text), two writers (JsonWriter, to a tree the library prints, and
// JsonTextWriter, straight to the same text) and one walker (JsonWalker, every value of a record
// tree with its JSON pointer) serve every record.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonProblem.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTraits.h"
#include "engine/json/JsonWalker.h"
#include "engine/json/JsonWriter.h"
#include "engine/json/PointerIndex.h"

namespace engine::json {

template <class T>
nlohmann::ordered_json ToJson(const T& value) {
    return JsonWriter().Write(value);
}

// The text ToCompactText(ToJson(value)) gives, written without the tree.
template <class T>
std::string ToJsonText(const T& value) {
    return JsonTextWriter().Write(value);
}

// Missing optional members keep the value a default-constructed T has; unknown ones are skipped.
// Throws JsonError on the first problem.
template <class T>
T FromJsonText(std::string_view text) {
    T out{};
    JsonReader(JsonReader::Mode::Throw).Read(text, out);
    return out;
}

template <class T>
T FromJson(const nlohmann::ordered_json& in) {
    T out{};
    JsonReader(JsonReader::Mode::Throw).ReadTree(in, out);
    return out;
}

// Every problem in the input, in the order they occur in the text; empty when the input reads as a T.
template <class T>
std::vector<JsonProblem> CollectProblems(std::string_view text) {
    T out{};
    JsonReader reader(JsonReader::Mode::Collect);
    reader.Read(text, out);
    return reader.Problems();
}

}  // namespace engine::json
