#pragma once

#include <stdexcept>
#include <string>

namespace engine::json {

// A JSON value that could not be read or written. Pointer() is the JSON pointer of the member at
// fault ("" for the root, "/episodes/0/id" deeper down); Detail() says what was expected and found.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string pointer, std::string detail);

    const std::string& Pointer() const noexcept { return _pointer; }
    const std::string& Detail() const noexcept { return _detail; }

private:
    std::string _pointer;
    std::string _detail;
};

// "/a/b: detail", or "(root): detail" for the empty pointer.
std::string FormatJsonProblem(const std::string& pointer, const std::string& detail);

}  // namespace engine::json
