#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptCommand.h"

namespace engine {

// An automation script, parsed whole before anything runs: one command a line, blank lines and lines
// starting with '#' skipped.
class Script {
public:
    // Throws ScriptError naming the source, the line and what is wrong with it.
    static Script Parse(std::string_view text, std::string source);
    // Reads and parses a file; its path (as given) names it in messages. Throws ScriptError.
    static Script Load(const std::filesystem::path& file);

    const std::string& Source() const noexcept { return _source; }
    const std::vector<ScriptCommand>& Commands() const noexcept { return _commands; }

private:
    Script(std::string source, std::vector<ScriptCommand> commands)
        : _source(std::move(source)), _commands(std::move(commands)) {}

    std::string _source;
    std::vector<ScriptCommand> _commands;
};

}  // namespace engine
