/*
 * Builds the text of a JSON error from its pointer and detail.
 */
#include "engine/json/JsonError.h"

#include <utility>

namespace engine::json {

std::string FormatJsonProblem(const std::string& pointer, const std::string& detail) {
    return (pointer.empty() ? std::string("(root)") : pointer) + ": " + detail;
}

// The base is initialised first, so the message is formatted before the strings are moved.
JsonError::JsonError(std::string pointer, std::string detail)
    : std::runtime_error(FormatJsonProblem(pointer, detail)),
      _pointer(std::move(pointer)),
      _detail(std::move(detail)) {}

}  // namespace engine::json
