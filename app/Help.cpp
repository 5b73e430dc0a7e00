/*
 * Holds the command line's documentation as constant tables and lays it out as text for a
 * terminal. Usage prints one synopsis per command through Groups and Synopsis; Help puts that
 * first and adds the descriptions, options, files, keys and exit codes, wrapped into two columns
 * by Wrapped. The accessors and FindOption hand out the same tables, so a row changed here changes
 * both the help and what their callers see. The rows are printed in table order.
 */
#include "app/Help.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace reelplay {

namespace {

// The row with the empty name is the run without a command. It has to stay first, because Usage
// gives the first row the "Usage:" lead. Brackets in the arguments have to balance, since Groups
// counts them to decide where a synopsis may be broken.
constexpr std::array kCommands{
    CommandRow{
        "",
        "[--content DIR] [--data-dir DIR] [--headless] [--window WxH] [--script FILE] [--fixed-dt S] "
        "[--frames N] [--screenshot-dir DIR] [--log FILE] [--frame-log FILE] [--watch] [--game-scene NAME] "
        "[--record FILE.mp4 [--record-size WxH]]",
        "plays the game: in a window, where the mouse is the finger, or with --headless without one"},
    CommandRow{"check-content", "[--content DIR] [--list-media]",
               "checks every file of the content folder, every member and reference, and decodes every "
               "video, picture and sound; the content guide (docs/content.md, installed as "
               "/usr/share/doc/reelplay/content.md) documents the files"},
    CommandRow{"prefs dump", "[--pretty] [--data-dir DIR]",
               "lists the saved game's entries, one key, type and value a line"},
    CommandRow{"prefs reset", "[--yes] [--data-dir DIR]",
               "starts the player over: asks first, then moves the saved game aside (it says where) "
               "so the next start is a new game"},
    CommandRow{"play", "FILE... [--content DIR] [--window WxH] [--headless --frames N]",
               "previews one to four videos in a grid that fills the window, each labelled with its "
               "file name (paths relative to the content's StreamingAssets, or absolute); headless, it "
               "prints the frames shown and the decoding time"},
    CommandRow{"gesture-check", "FILE [--threshold T] [--patterns FILE | --content DIR]",
               "recognises a file of drawings (plain or gzip) against the gesture patterns and prints the "
               "accuracy, the confusion table and the least threshold that keeps other shapes under 5%"},
    CommandRow{"gesture-learn", "FILE [--per-label N] [--patterns FILE | --content DIR]",
               "adds to each gesture pattern the drawings of FILE labelled with its id that best stand for "
               "how those people draw it"},
    CommandRow{"gesture-record", "PATTERN-ID [--patterns FILE | --content DIR] [--headless --script FILE]",
               "draws samples of a gesture pattern into the patterns file, each judged against the samples "
               "so far; Drop last takes one back"},
    CommandRow{"import-clip",
               "IN OUT.mp4 [--role idle|smile|laughter|final|chapter|preview] [--from S] [--to S]",
               "makes a clip the game plays cheaply from phone footage (upright, the game's size and frame "
               "rate, H.264, key pictures for looping, sound kept or dropped by role) and says what it "
               "changed"},
    CommandRow{"find-loop", "IN [--write OUT.mp4] [--min-seconds S] [--smile SMILE [--write-smile OUT.mp4]]",
               "finds where footage of a person standing loops with the smallest visible jump (and a "
               "smile's entry picture) and can write the trimmed clips"},
};

// The second field names the option's value and is empty for a switch that takes none; Help then
// prints the name alone. The first field has to be the exact spelling, dashes included, because
// FindOption compares it whole.
constexpr std::array kOptions{
    OptionRow{"--content", "DIR",
              "the content folder (default: content/ beside the program, else the installed one, "
              "/usr/share/reelplay/content for the package)"},
    OptionRow{"--data-dir", "DIR",
              "the folder of the saved game (default: $XDG_DATA_HOME/reelplay, else "
              "~/.local/share/reelplay)"},
    OptionRow{"--headless", "", "runs without a window or sound, at a fixed frame time, as fast as it can"},
    OptionRow{"--window", "WxH", "the window's size, 64 to 8192 pixels a side (default: 540x960)"},
    OptionRow{"--script", "FILE",
              "plays an automation script, one command a line (the README, installed in "
              "/usr/share/doc/reelplay, lists them)"},
    OptionRow{"--fixed-dt", "S", "the frame time of a headless run in seconds (default: 1/60)"},
    OptionRow{"--frames", "N", "stops after N frames"},
    OptionRow{"--screenshot-dir", "DIR",
              "where F12 and a script's screenshot lines save pictures (default: screenshots/ in the "
              "folder the game was started from)"},
    OptionRow{"--log", "FILE", "writes the log to FILE as well"},
    OptionRow{"--frame-log", "FILE",
              "writes every frame's length and the work that took long in it to FILE, and prints the "
              "worst frames at the end"},
    OptionRow{"--watch", "", "reads the content again whenever a file under it changes, as F5 does"},
    OptionRow{"--game-scene", "NAME",
              "plays the gameplay scene NAME for this run: \"Gameplay Tap\", \"Gameplay Gesture\" or "
              "\"Gameplay Gesture SplitVideo\""},
    OptionRow{"--record", "FILE.mp4", "records what the run shows, with its sound, as an MP4 file"},
    OptionRow{"--record-size", "WxH", "the recording's picture size, even sides (default: the window's)"},
    OptionRow{"--patterns", "FILE",
              "the gesture patterns file (default: the content's gestures/patterns.json)"},
    OptionRow{"--threshold", "T", "gesture-check: answers at the score T, 0 to 1 (default: 0.75)"},
    OptionRow{"--per-label", "N", "gesture-learn: how many drawings to add to each pattern (default: 8)"},
    OptionRow{"--role", "ROLE",
              "import-clip: what the clip is for, idle, smile, laughter, final, chapter or preview "
              "(default: final)"},
    OptionRow{"--from", "S", "import-clip: where in the footage to start, in seconds"},
    OptionRow{"--to", "S", "import-clip: where in the footage to end, in seconds"},
    OptionRow{"--write", "OUT.mp4", "find-loop: writes the loop it found as a clip"},
    OptionRow{"--min-seconds", "S", "find-loop: the shortest loop to look for (default: 2)"},
    OptionRow{"--smile", "SMILE", "find-loop: also finds the picture of SMILE closest to the loop's first"},
    OptionRow{"--write-smile", "OUT.mp4", "find-loop: writes the smile from 1 s before that picture"},
    OptionRow{"--list-media", "",
              "check-content: prints the media files the content names (content paths, one a line) in "
              "place of its verdict, when there is no problem"},
    OptionRow{"--pretty", "", "prefs dump: prints the progress document indented"},
    OptionRow{"--yes", "", "prefs reset: resets without asking"},
    OptionRow{"--help", "", "prints this help (-h does too)"},
    OptionRow{"--version", "", "prints the version"},
};

// A row of the sections that have just a term and its explanation. The views point to string
// literals, which last as long as the program.
struct Entry {
    std::string_view term;
    std::string_view text;
};

constexpr std::array kFiles{
    Entry{"$XDG_DATA_HOME/reelplay/prefs.sqlite3",
          "the saved game: progress, gallery and settings (without XDG_DATA_HOME, "
          "~/.local/share/reelplay/prefs.sqlite3; with --data-dir DIR, DIR/prefs.sqlite3)"},
    Entry{"screenshots/screenshot-N.png",
          "a screenshot F12 saves, in the folder the game was started from unless --screenshot-dir "
          "names another; the log names each file"},
};

constexpr std::array kKeys{
    Entry{"Escape", "the phone's back key: the top-most screen's back button"},
    Entry{"F5", "reads the content again and rebuilds the screen the player is on"},
    Entry{"F12", "saves a screenshot"},
};

constexpr std::array kExitCodes{
    Entry{"0", "the run did what it was asked"},
    Entry{"1", "it failed: bad content, a failed script line, no display, a save it could not write"},
    Entry{"2", "the command line is wrong"},
    Entry{"128+N", "stopped by signal N (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP)"},
};

// The terminal width the help is made for. With the explanations starting after kTermColumn
// characters, 56 are left for their text.
constexpr std::size_t kWidth = 80;
constexpr std::size_t kTermColumn = 24;

// `text` in lines of at most kWidth columns, the first after `lead` and the rest indented to kTermColumn.
void Wrapped(std::ostringstream& out, const std::string& lead, std::string_view text) {
    std::string line = lead;
    // The term needs two spaces after it to stay on the first line. "  --screenshot-dir DIR" has
    // 22 characters and just fits (24); "  --write-smile OUT.mp4" has 23 and gets a line of its
    // own.
    if (line.size() + 2 > kTermColumn) {
        out << line << '\n';
        line.clear();
    }
    // Pads a short term to the text column, or makes the whole indent when the term was printed
    // above.
    line.resize(kTermColumn, ' ');
    // True while the line has no word of the text yet. Such a line takes its first word without a
    // space and without the width test, so a word too long for the column runs over the edge
    // instead of leaving a blank line before it.
    bool empty = true;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        // The 1 is the space before the word: after 74 characters a word of 5 still fits (80), and
        // one of 6 goes to the next line.
        if (!empty && line.size() + 1 + word.size() > kWidth) {
            out << line << '\n';
            line.assign(kTermColumn, ' ');
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    // The loop prints a line only when the next word does not fit, so the last one is still
    // waiting here.
    out << line << '\n';
}

// A template because the tables differ in length, and with that in type; any range of Entry will
// do.
template <class Rows>
void Section(std::ostringstream& out, const char* title, const Rows& rows) {
    out << '\n' << title << ":\n";
    for (const Entry& row : rows) Wrapped(out, "  " + std::string(row.term), row.text);
}

// The words of a synopsis, a bracketed group of options kept as one.
std::vector<std::string> Groups(std::string_view text) {
    std::vector<std::string> groups;
    // How many brackets are open after the words read so far.
    int depth = 0;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        // Tested before this word's own brackets are counted, so the word that closes a group
        // still joins it. A depth above 0 means an earlier word opened a bracket, so groups.back()
        // exists.
        if (depth > 0)
            groups.back() += " " + word;
        else
            groups.push_back(word);
        // Inner brackets stay within the outer group: in "[--record FILE.mp4 [--record-size WxH]]"
        // the depth goes 1, 1, 2, 0, and the four words form one group.
        depth += static_cast<int>(std::count(word.begin(), word.end(), '[') -
                                  std::count(word.begin(), word.end(), ']'));
    }
    return groups;
}

// A command's synopsis after `lead`, its further lines indented under its first argument.
void Synopsis(std::ostringstream& out, const std::string& lead, const CommandRow& row) {
    std::string line = lead + "reelplay";
    if (!row.name.empty()) line += " " + std::string(row.name);
    // The column of the first argument, counted from 0. "  or:  reelplay gesture-check" has 29
    // characters, so its arguments start at 30.
    const std::size_t indent = line.size() + 1;
    bool first = true;
    for (const std::string& group : Groups(row.arguments)) {
        // Breaks only between groups, so an option is not parted from its value. The first group
        // stays beside the command's name whatever its length, and a group wider than the line is
        // printed whole.
        if (!first && line.size() + 1 + group.size() > kWidth) {
            out << line << '\n';
            // One less than the indent, because the space put before each group makes up the rest.
            line.assign(indent - 1, ' ');
        }
        line += " " + group;
        first = false;
    }
    out << line << '\n';
}

}  // namespace

// This span and the one from OptionTable view constant tables with static lifetime, so callers may
// keep them for the whole run.
std::span<const CommandRow> CommandTable() {
    return kCommands;
}

std::span<const OptionRow> OptionTable() {
    return kOptions;
}

// Looks an option up by its full name, with -h standing for --help. Names are compared whole, so
// "--record" does not find "--record-size", and an abbreviation finds nothing. The result points
// into the table and is not to be freed; it is null for an unknown name, which the caller has to
// check for.
const OptionRow* FindOption(std::string_view name) {
    if (name == "-h") name = "--help";
    const auto* found = std::find_if(kOptions.begin(), kOptions.end(),
                                     [name](const OptionRow& row) { return row.name == name; });
    return found == kOptions.end() ? nullptr : &*found;
}

std::string Usage() {
    std::ostringstream out;
    // Both leads have seven characters, so "reelplay" starts in the same column on every synopsis.
    // Each synopsis ends its own line, so the text ends with a newline.
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        Synopsis(out, i == 0 ? "Usage: " : "  or:  ", kCommands[i]);
    return out.str();
}

std::string Help() {
    std::ostringstream out;
    // Usage ends with a newline already; this one makes the empty line after it.
    out << Usage() << "\n"
        << "Reelplay is a touch-screen game around pre-recorded video of a character: taps,\n"
        << "drags and drawn gestures make the character laugh, and wins unlock photos and\n"
        << "videos in a gallery.\n"
        << "\nCommands:\n";
    for (const CommandRow& row : kCommands)
        Wrapped(out, "  " + (row.name.empty() ? std::string("(no command)") : std::string(row.name)),
                row.text);
    out << "\nOptions:\n";
    // Options do not go through Section because their term is put together from two fields:
    // "--window" and "WxH" become "  --window WxH", while "--headless" has no value and gets no
    // trailing space.
    for (const OptionRow& row : kOptions) {
        std::string term = "  " + std::string(row.name);
        if (!row.value.empty()) term += " " + std::string(row.value);
        Wrapped(out, term, row.text);
    }
    Section(out, "Files", kFiles);
    Section(out, "Keys in a window", kKeys);
    Section(out, "Exit status", kExitCodes);
    return out.str();
}

}  // namespace reelplay
