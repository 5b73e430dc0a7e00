#pragma once

#include <span>
#include <string>
#include <string_view>

namespace reelplay {

// One command of `reelplay`: its synopsis after the program's name and what it does. The game itself
// is the row whose name is empty.
struct CommandRow {
    std::string_view name;
    std::string_view arguments;
    std::string_view text;
};

// One option: its name, the value it takes (empty for a flag) and what it does.
struct OptionRow {
    std::string_view name;
    std::string_view value;
    std::string_view text;
};

// The tables --help is made of; the README's command-line section and the manual page are made from
// --help, so a command or option is added in one place.
std::span<const CommandRow> CommandTable();
std::span<const OptionRow> OptionTable();
// The option row named `name` (an alias such as -h included), or null when no option has that name.
const OptionRow* FindOption(std::string_view name);

// The synopsis lines, for a command line that is wrong.
std::string Usage();
// The whole help: synopsis, commands, options, files, keys and exit codes.
std::string Help();

}  // namespace reelplay
