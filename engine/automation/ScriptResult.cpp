/*
 * Builds failed results and turns results into one line of text; Failure leaves the frame count at
 * 0, so a caller that ran frames sets it afterwards.
 */
#include "engine/automation/ScriptResult.h"

namespace engine {

ScriptResult ScriptResult::Failure(std::string source, int line, std::string message) {
    ScriptResult result;
    result.ok = false;
    result.source = std::move(source);
    result.line = line;
    result.message = std::move(message);
    return result;
}

std::string ScriptResult::Describe() const {
    if (ok) return source + ": ok";
    std::string where = line > 0 ? source + ":" + std::to_string(line) : source;
    return where + ": " + message;
}

}  // namespace engine
