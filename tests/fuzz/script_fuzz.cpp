// The automation script parser on any text: it either gives commands or throws ScriptError naming
// the line; nothing else may escape and every command must stay within the parser's limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptError.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // The handler below searches a ScriptError's text for this same name, so the two literals
        // have to change together.
        const engine::Script script = engine::Script::Parse(text, "fuzz.txt");
        // Exactly kMaxCommands commands still pass; the first one over stops the run.
        if (script.Commands().size() > engine::Script::kMaxCommands)
            fuzz::Broken("repeat blocks expanded past " + std::to_string(engine::Script::kMaxCommands) +
                         " commands");
        for (const engine::ScriptCommand& command : script.Commands()) {
            if (command.line < 1) fuzz::Broken("a command without a line number");
            // The isfinite test is needed beside the bounds: NaN makes both comparisons false and
            // would otherwise pass as a valid duration.
            if (!std::isfinite(command.seconds) || command.seconds < 0 ||
                command.seconds > engine::Script::kMaxSeconds)
                fuzz::Broken("a duration outside 0.." + std::to_string(engine::Script::kMaxSeconds));
            if (command.count < 0 || command.count > engine::Script::kMaxFrames)
                fuzz::Broken("a frame count outside 0.." + std::to_string(engine::Script::kMaxFrames));
            // Coordinates may be negative, so the limit holds for the distance from zero on each
            // axis, and NaN needs its own test here too.
            for (const engine::Vec2& p : command.points)
                if (!std::isfinite(p.x) || !std::isfinite(p.y) ||
                    std::abs(p.x) > engine::Script::kMaxCoordinate ||
                    std::abs(p.y) > engine::Script::kMaxCoordinate)
                    fuzz::Broken("a point outside the coordinate limit");
        }
    } catch (const engine::ScriptError& e) {
        // ScriptError is the one type caught here. Any other exception leaves the function, ends
        // the process and so becomes a finding for libFuzzer.
        if (std::string_view(e.what()).find("fuzz.txt") == std::string_view::npos)
            fuzz::Broken(std::string("an error that does not name the script: ") + e.what());
    }
    return 0;
}
