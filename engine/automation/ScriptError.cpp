/*
 * Words a script error exactly as a failed run is worded, through ScriptResult.
 */
#include "engine/automation/ScriptError.h"

#include "engine/automation/ScriptResult.h"

namespace engine {

// The base copies source and reason before the members move them.
ScriptError::ScriptError(std::string source, int line, std::string reason)
    : std::runtime_error(ScriptResult::Failure(source, line, reason).Describe()),
      _source(std::move(source)),
      _line(line),
      _reason(std::move(reason)) {}

}  // namespace engine
