#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A script that cannot be read or has a bad line. what() is "source:line: reason" (no line for a file
// that cannot be read at all).
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::string source, int line, std::string reason);

    const std::string& Source() const noexcept { return _source; }
    // 1-based; 0 when the problem is the file itself.
    int Line() const noexcept { return _line; }
    const std::string& Reason() const noexcept { return _reason; }

private:
    std::string _source;
    int _line;
    std::string _reason;
};

}  // namespace engine
