#pragma once

#include <string>

namespace engine::json {

// One problem found while reading in collecting mode.
struct JsonProblem {
    std::string pointer;  // JSON pointer of the member at fault, "" for the root
    std::string message;  // what was expected and what was found

    bool operator==(const JsonProblem&) const = default;
};

}  // namespace engine::json
