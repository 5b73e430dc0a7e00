#include "engine/json/JsonReader.h"

namespace engine::json {

void JsonReader::Problem(const std::string& relativePointer, std::string message) {
    std::string pointer = _pointer + relativePointer;
    if (_mode == Mode::Throw) throw JsonError(std::move(pointer), std::move(message));
    _problems.push_back(JsonProblem{std::move(pointer), std::move(message)});
}

}  // namespace engine::json
