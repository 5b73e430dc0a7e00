#pragma once

#include <cstdint>
#include <string>

namespace engine {

// How a script run ended.
struct ScriptResult {
    bool ok = true;
    std::string source;       // the script's name, as given
    int line = 0;             // the failing line (1-based), 0 when the whole script failed
    std::string message;      // what was expected and found, starting with the line's text
    std::int64_t frames = 0;  // frames run

    static ScriptResult Failure(std::string source, int line, std::string message);
    // "source:line: message" for a failure, "source: ok" otherwise.
    std::string Describe() const;
};

}  // namespace engine
