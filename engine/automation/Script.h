#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptCommand.h"

namespace engine {

// An automation script, parsed whole before anything runs: one command a line (a line ends at LF, CR or
// CRLF), blank lines and lines starting with '#' skipped. `repeat N` ... `end` runs the lines between N
// times (blocks nest); they are expanded here, so every command keeps the line it was written on.
class Script {
public:
    // Larger scripts are refused; no one writes that much by hand, and a device or a runaway generator
    // would otherwise be read until memory runs out.
    static constexpr std::size_t kMaxBytes = std::size_t{1024} * 1024;
    // Bounds of a duration (wait, drag), a frame count and a coordinate: far beyond any real run, and
    // small enough that frame counts and pointer positions computed from them stay exact.
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    static constexpr std::int64_t kMaxFrames = 10'000'000;
    static constexpr double kMaxCoordinate = 100'000;
    // What `repeat` blocks may expand to.
    static constexpr std::size_t kMaxCommands = 100'000;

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
