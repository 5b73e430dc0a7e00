/*
 * Turns an automation script, given as text or as a file, into a flat list of ScriptCommand
 * values, and refuses the whole script at its first error. Script::Load reads the bytes and passes
 * them to Script::Parse, which cuts them into lines, skips blank and '#' lines, and offers each
 * other line to RepeatBlocks before ParseLine. ParseLine picks the command by the first word and
 * checks the arguments through a LineParser, whose failures throw ScriptError with the source and
 * line. Repeats are unrolled as their `end` is met, so the result holds no loops. Splitting works
 * on views into the caller's text; what a command keeps is copied.
 */
#include "engine/automation/Script.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>
#include <utility>

#include <SDL.h>

#include "engine/automation/ScriptError.h"

namespace engine {
namespace {

// '\n' is left out because Parse has already cut the text at line breaks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Returns a view into the same characters, empty when `text` is all blanks.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off the first blank-separated word; `rest` keeps what follows, leading blanks removed.
std::string_view NextWord(std::string_view& rest) {
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    // Trimming here is what lets the next call start on a word: a leading blank would make it
    // return an empty word.
    rest = Trim(rest.substr(end));
    return word;
}

// `rest` must not start with a blank, or the first word would be empty and ParseDrag's front()
// would have no character to read. It is taken by value, so the caller's view still holds the
// whole tail afterwards.
std::vector<std::string_view> Words(std::string_view rest) {
    std::vector<std::string_view> words;
    while (!rest.empty()) words.push_back(NextWord(rest));
    return words;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string Arguments(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// The argument checks for one script line. Each either returns a converted value or throws through
// Fail, so callers need no error handling. It refers to the source name rather than copying it, so
// it must not outlive that string.
class LineParser {
public:
    LineParser(const std::string& source, int line) : _source(source), _line(line) {}

    // Being noreturn lets KeyCode end in a call to it without a return value.
    [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError(_source, _line, reason); }

    // Callers run this before they index `args`. `usage` is read only when `count` is above 0, so
    // commands without arguments pass an empty one.
    void ExpectCount(std::string_view command, const std::vector<std::string_view>& args, std::size_t count,
                     std::string_view usage) const {
        if (args.size() == count) return;
        if (count == 0) Fail(std::string(command) + " takes no arguments, found " + Arguments(args.size()));
        Fail(std::string(command) + " needs " + std::string(usage) + ", found " + Arguments(args.size()));
    }

    double Number(std::string_view command, std::string_view what, std::string_view text) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole word must be consumed, so "1.5x" fails although from_chars reads 1.5 from it.
        // from_chars does accept "nan" and "inf"; refusing them here matters because the range
        // checks in the callers would let NaN through, every comparison with it being false.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail(std::string(command) + ": " + std::string(what) + " " + Quoted(text) + " is not a number");
        return value;
    }

    // An alpha from 0 to 1.
    double Alpha(std::string_view command, std::string_view text) const {
        const double value = Number(command, "A", text);
        if (value < 0 || value > 1) Fail(std::string(command) + " takes an alpha from 0 to 1");
        return value;
    }

    // Both ends are allowed: 0 and exactly kMaxSeconds pass.
    double Seconds(std::string_view command, std::string_view text) const {
        const double value = Number(command, "S", text);
        if (value < 0) Fail(std::string(command) + ": S must not be negative, found " + std::string(text));
        if (value > Script::kMaxSeconds)
            Fail(std::string(command) + ": S must be at most " +
                 std::to_string(std::lround(Script::kMaxSeconds)) + " seconds (a day), found " +
                 std::string(text));
        return value;
    }

    // The range is checked on the double, before the conversion to float can round a value just
    // past the limit back onto it.
    float Coordinate(std::string_view command, std::string_view what, std::string_view text) const {
        const double value = Number(command, what, text);
        if (std::abs(value) > Script::kMaxCoordinate)
            Fail(std::string(command) + ": " + std::string(what) + " must be between -" + Limit() + " and " +
                 Limit() + ", found " + std::string(text));
        return static_cast<float>(value);
    }

    Vec2 Point(std::string_view command, std::string_view x, std::string_view y) const {
        return {Coordinate(command, "X", x), Coordinate(command, "Y", y)};
    }

    // "X,Y" as one word.
    Vec2 PointPair(std::string_view command, std::string_view word) const {
        // Splits at the first comma only: "1,2,3" gives Y the text "2,3", which Number refuses. A
        // blank after the comma makes two words, so "10, 20" fails with an empty Y.
        const std::size_t comma = word.find(',');
        if (comma == std::string_view::npos)
            Fail(std::string(command) + ": " + Quoted(word) + " is not a point X,Y");
        return Point(command, word.substr(0, comma), word.substr(comma + 1));
    }

    // A path that stays in the folder it is given for: relative, with no ".." in it.
    void ExpectInsideFolder(std::string_view command, const std::string& file) const {
        const std::filesystem::path path(file);
        // has_root_path also catches a drive-relative path such as "C:a.png" on Windows, which is
        // not absolute.
        bool leaves = path.is_absolute() || path.has_root_path();
        // Compares whole path components, so "a..b.png" passes, while "a/../b.png" is refused even
        // though it would end up inside the folder.
        for (const std::filesystem::path& part : path) leaves = leaves || part == "..";
        if (leaves)
            Fail(std::string(command) + ": " + Quoted(file) +
                 " leaves the screenshot folder; give a name inside it (no leading '/', no '..')");
    }

    // For arguments that may contain blanks: it takes the rest of the line as one string, so
    // `click Main Menu/Play` names "Main Menu/Play".
    std::string Rest(std::string_view command, std::string_view rest, std::string_view usage) const {
        if (rest.empty()) Fail(std::string(command) + " needs " + std::string(usage));
        return std::string(rest);
    }

    // A whole number from 0 to kMaxFrames.
    std::int64_t Count(std::string_view command, std::string_view word) const {
        std::int64_t count = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
        // An out-of-range number, a negative one and trailing text such as "5.0" all get the same
        // message here; FrameCount tells these cases apart.
        if (error != std::errc() || end != word.data() + word.size() || count < 0 ||
            count > Script::kMaxFrames)
            Fail(std::string(command) + ": N " + Quoted(word) + " is not a whole number from 0 to " +
                 std::to_string(Script::kMaxFrames));
        return count;
    }

    // The keys a script can press, by name, any case. A table rather than SDL's own lookup, which
    // knows no names before the window's keyboard is set up, and the script is read before that.
    std::int32_t KeyCode(const std::string& keyName) const {
        // A new key needs an entry here, a larger array size, and its name in the message below,
        // which is written out by hand.
        static constexpr std::array<std::pair<std::string_view, SDL_Keycode>, 6> keys{{
            {"escape", SDLK_ESCAPE},
            {"back", SDLK_AC_BACK},
            {"return", SDLK_RETURN},
            {"space", SDLK_SPACE},
            {"f5", SDLK_F5},
            {"tab", SDLK_TAB},
        }};
        std::string lower = keyName;
        // tolower is undefined for a negative char, which a non-ASCII byte can be, hence the cast
        // to unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& [known, code] : keys)
            if (known == lower) return code;
        Fail("key: " + Quoted(keyName) +
             " is not a key the script can press (Escape, Back, Return, Space, F5, Tab)");
    }

    std::int64_t FrameCount(std::string_view word) const {
        std::int64_t count = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
        // On overflow from_chars leaves `count` at 0 but still moves `end` past all the digits.
        // That lets a huge number be told from a malformed one: twenty-five 9s are too large,
        // while the same digits followed by "x" are not a whole number.
        const bool tooLarge = error == std::errc::result_out_of_range;
        if ((error != std::errc() && !tooLarge) || end != word.data() + word.size())
            Fail("frames: N " + Quoted(word) + " is not a whole number");
        // A negative number that overflows left `count` at 0, so its sign has to be read from the
        // text.
        if (count < 0 || (tooLarge && word.starts_with('-')))
            Fail("frames: N must not be negative, found " + std::string(word));
        if (tooLarge || count > Script::kMaxFrames)
            Fail("frames: N must be at most " + std::to_string(Script::kMaxFrames) + ", found " +
                 std::string(word));
        return count;
    }

    // A view name or a path A/B of them.
    std::string ClickTarget(std::string name) const {
        // `name` must not be empty, as front() and back() need a character. Callers pass either a
        // word or the result of Rest, which refuses an empty tail.
        if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos)
            Fail("click: " + Quoted(name) + " is not a NAME or a path A/B");
        return name;
    }

    bool FocusGained(std::string_view word) const {
        if (word != "lost" && word != "gained") Fail("focus takes lost or gained, not " + Quoted(word));
        return word == "gained";
    }

    // CATEGORY/VIEW split at its first slash.
    std::pair<std::string, std::string> ViewPath(const std::string& path) const {
        // Later slashes stay in the second part: "HUD/Panel/Score" gives "HUD" and "Panel/Score".
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
            Fail("expect-visible needs CATEGORY/VIEW, not " + Quoted(path));
        return {path.substr(0, slash), path.substr(slash + 1)};
    }

    // KEY and the rest of the line as its value; "" stands for the empty text.
    // A first word and the rest of the line; `usage` names the command's form in the error.
    std::pair<std::string, std::string> KeyAndValue(
        std::string_view rest, std::size_t argCount,
        const std::string& usage = "expect-pref needs KEY VALUE") const {
        // `value` starts as the whole tail, and NextWord cuts the key off its front. Blanks inside
        // the value survive: `Title Two  words` gives "Title" and "Two  words". `argCount` is used
        // only in the message.
        std::string_view value = rest;
        const std::string_view key = NextWord(value);
        if (key.empty() || value.empty())
            Fail(usage + " (\"\" for the empty text), found " + Arguments(argCount));
        // Only a value that is exactly two quotes becomes empty; quotes around other text stay
        // part of it.
        return {std::string(key), value == "\"\"" ? std::string() : std::string(value)};
    }

private:
    static std::string Limit() { return std::to_string(std::lround(Script::kMaxCoordinate)); }

    const std::string& _source;
    int _line;
};

// A stored text may hold line feeds, which a script line cannot: \n stands for one, \\ for a
// backslash; any other backslash is itself.
std::string UnescapeLineFeeds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The '\0' after the last character matches neither escape, so a trailing backslash is
        // kept.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == 'n' || next == '\\')) {
            out += next == 'n' ? '\n' : '\\';
            // Skips the second character of the pair, so it cannot start another escape: `\\n`
            // becomes a backslash and an 'n', not a line feed.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// drag X1 Y1 X2 Y2 S, or drag NAME X2 Y2 S from a named object's centre. A number first is a point
// short of its S.
void ParseDrag(const LineParser& parser, const std::vector<std::string_view>& args, ScriptCommand& command) {
    command.kind = ScriptCommandKind::Drag;
    // `drag Card 300 200 0.5` is the named form. `drag 10 20 300 200` also has four words, but its
    // first starts with a digit, so it goes on to the count check below and gets the message
    // listing both forms.
    const bool named = args.size() == 4 && !std::isdigit(static_cast<unsigned char>(args[0].front())) &&
                       args[0].front() != '-' && args[0].front() != '+' && args[0].front() != '.';
    if (named) {
        command.name = parser.ClickTarget(std::string(args[0]));
        // In the named form `points` holds only the destination; in the other form it holds start
        // and destination.
        command.points.push_back(parser.Point("drag", args[1], args[2]));
        command.seconds = parser.Seconds("drag", args[3]);
        return;
    }
    parser.ExpectCount("drag", args, 5, "X1 Y1 X2 Y2 S or NAME X2 Y2 S");
    command.points.push_back(parser.Point("drag", args[0], args[1]));
    command.points.push_back(parser.Point("drag", args[2], args[3]));
    command.seconds = parser.Seconds("drag", args[4]);
}

// `text` must be trimmed and not empty, which Parse sees to. Parse also takes out `repeat` and
// `end` lines beforehand, so here those words would be unknown commands.
ScriptCommand ParseLine(const std::string& source, int lineNumber, std::string_view text) {
    LineParser parser(source, lineNumber);
    ScriptCommand command;
    command.line = lineNumber;
    command.text = std::string(text);

    std::string_view rest = text;
    const std::string_view name = NextWord(rest);
    // Two readings of the same tail: `args` for commands with a fixed number of words, and `rest`,
    // left whole, for those whose last argument may hold blanks.
    const std::vector<std::string_view> args = Words(rest);

    if (name == "wait") {
        command.kind = ScriptCommandKind::Wait;
        parser.ExpectCount(name, args, 1, "S");
        command.seconds = parser.Seconds(name, args[0]);
    } else if (name == "frames") {
        command.kind = ScriptCommandKind::Frames;
        parser.ExpectCount(name, args, 1, "N");
        command.count = parser.FrameCount(args[0]);
    } else if (name == "tap") {
        command.kind = ScriptCommandKind::Tap;
        parser.ExpectCount(name, args, 2, "X Y");
        command.points.push_back(parser.Point(name, args[0], args[1]));
    } else if (name == "click") {
        command.kind = ScriptCommandKind::Click;
        command.name = parser.ClickTarget(parser.Rest(name, rest, "NAME"));
    } else if (name == "drag") {
        ParseDrag(parser, args, command);
    } else if (name == "stroke") {
        command.kind = ScriptCommandKind::Stroke;
        if (args.size() < 2)
            parser.Fail("stroke needs at least two points X,Y, found " + Arguments(args.size()));
        // Each word is one point, so `stroke 0,0 50,20 100,0` gives three points in the order
        // written.
        for (std::string_view word : args) command.points.push_back(parser.PointPair(name, word));
    } else if (name == "focus") {
        command.kind = ScriptCommandKind::Focus;
        parser.ExpectCount(name, args, 1, "lost or gained");
        command.focus = parser.FocusGained(args[0]);
    } else if (name == "expect-state") {
        command.kind = ScriptCommandKind::ExpectState;
        command.name = parser.Rest(name, rest, "STATE");
    } else if (name == "expect-visible") {
        command.kind = ScriptCommandKind::ExpectVisible;
        std::tie(command.name, command.value) = parser.ViewPath(parser.Rest(name, rest, "CATEGORY/VIEW"));
    } else if (name == "expect-text") {
        command.kind = ScriptCommandKind::ExpectText;
        std::tie(command.name, command.value) =
            parser.KeyAndValue(rest, args.size(), "expect-text needs NAME TEXT");
    } else if (name == "expect-pref") {
        command.kind = ScriptCommandKind::ExpectPref;
        std::tie(command.name, command.value) = parser.KeyAndValue(rest, args.size());
        // Undone only here: in expect-text a backslash followed by 'n' stays two characters.
        command.value = UnescapeLineFeeds(command.value);
    } else if (name == "expect-no-pref") {
        command.kind = ScriptCommandKind::ExpectNoPref;
        parser.ExpectCount(name, args, 1, "KEY");
        command.name = std::string(args[0]);
    } else if (name == "expect-no-object") {
        command.kind = ScriptCommandKind::ExpectNoObject;
        parser.ExpectCount(name, args, 1, "NAME");
        // Taken from a single word, so unlike the name in `click` it cannot contain blanks.
        command.name = parser.ClickTarget(std::string(args[0]));
    } else if (name == "expect-feedback") {
        command.kind = ScriptCommandKind::ExpectFeedback;
        parser.ExpectCount(name, args, 2, "NAME N");
        command.name = parser.ClickTarget(std::string(args[0]));
        command.count = parser.Count(name, args[1]);
    } else if (name == "expect-alpha") {
        command.kind = ScriptCommandKind::ExpectAlpha;
        parser.ExpectCount(name, args, 2, "NAME A");
        command.name = parser.ClickTarget(std::string(args[0]));
        command.alpha = parser.Alpha(name, args[1]);
    } else if (name == "key") {
        command.kind = ScriptCommandKind::Key;
        command.name = parser.Rest(name, rest, "NAME");
        // The name keeps the case it was written in; only the lookup ignores case.
        command.key = parser.KeyCode(command.name);
    } else if (name == "expect-music") {
        command.kind = ScriptCommandKind::ExpectMusic;
        parser.ExpectCount(name, args, 1, "KEY");
        command.name = std::string(args[0]);
    } else if (name == "reload") {
        command.kind = ScriptCommandKind::Reload;
        parser.ExpectCount(name, args, 0, "");
    } else if (name == "screenshot") {
        command.kind = ScriptCommandKind::Screenshot;
        command.name = parser.Rest(name, rest, "FILE");
        parser.ExpectInsideFolder(name, command.name);
    } else if (name == "quit") {
        command.kind = ScriptCommandKind::Quit;
        parser.ExpectCount(name, args, 0, "");
    } else {
        parser.Fail("unknown command " + Quoted(name));
    }
    return command;
}

}  // namespace

namespace {

// The open `repeat` blocks of a script being parsed: each line that opened one, its count and where its
// body begins among the commands.
class RepeatBlocks {
public:
    explicit RepeatBlocks(std::vector<ScriptCommand>& commands) : _commands(commands) {}

    // Handles a `repeat` or `end` line; false for any other.
    bool Take(const LineParser& parser, int line, std::string_view word, std::string_view rest) {
        if (word == "repeat") {
            const std::vector<std::string_view> args = Words(rest);
            parser.ExpectCount(word, args, 1, "N");
            // Count accepts 0, so a repeat of zero times has to be refused separately.
            const std::int64_t count = parser.Count(word, args[0]);
            if (count < 1) parser.Fail("repeat needs N of at least 1");
            // The body's start is stored as an index because the vector may reallocate while the
            // body is being added.
            _open.push_back({line, count, _commands.size()});
            return true;
        }
        if (word != "end") return false;
        parser.ExpectCount(word, Words(rest), 0, "");
        if (_open.empty()) parser.Fail("end without a repeat");
        Close(parser);
        return true;
    }

    // Names the line of the innermost open block, not the last line of the script, so it throws
    // directly instead of through a LineParser. Must run after the last line has been taken.
    void ExpectAllClosed(const std::string& source) const {
        if (!_open.empty()) throw ScriptError(source, _open.back().line, "repeat without an end");
    }

private:
    struct Block {
        int line;
        std::int64_t count;
        std::size_t start;
    };

    // Replaces the block by `count` copies of its body. The body is already in the list once,
    // having been parsed there, so only count - 1 copies are added. With 2 commands before the
    // block, a body of 3 and a count of 4, the list grows from 5 to 14. Copies keep the line
    // number and text of the line they came from.
    void Close(const LineParser& parser) {
        const Block block = _open.back();
        _open.pop_back();
        const std::size_t body = _commands.size() - block.start;
        // Worked out in double so that a large product cannot wrap around and slip under the
        // limit. It counts the commands before the block as well, so nested repeats cannot
        // multiply past the limit step by step.
        const double total =
            static_cast<double>(block.start) + static_cast<double>(body) * static_cast<double>(block.count);
        if (total > static_cast<double>(Script::kMaxCommands))
            parser.Fail("the repeat of line " + std::to_string(block.line) + " makes more than " +
                        std::to_string(Script::kMaxCommands) + " commands");
        // Comes after the limit check, so an oversized repeat fails before any memory is set aside
        // for it.
        _commands.reserve(static_cast<std::size_t>(total));
        for (std::int64_t i = 1; i < block.count; ++i)
            for (std::size_t c = 0; c < body; ++c) _commands.push_back(_commands[block.start + c]);
    }

    std::vector<ScriptCommand>& _commands;
    std::vector<Block> _open;
};

}  // namespace

Script Script::Parse(std::string_view text, std::string source) {
    std::vector<ScriptCommand> commands;
    RepeatBlocks blocks(commands);
    int lineNumber = 0;
    while (!text.empty()) {
        // Counts blank and comment lines too, so the numbers in errors match the file as an editor
        // shows it.
        ++lineNumber;
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = Trim(text.substr(0, end));
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        // "\r\n" is one line break, while a lone '\r' or '\n' also ends a line. Without this, each
        // line of a file with "\r\n" endings would count twice.
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        // `line` stays valid: this moves only the start of the `text` view, not the characters.
        text.remove_prefix(next);
        // '#' starts a comment only at the beginning of a line; further on it belongs to the
        // arguments.
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest = line;
        const std::string_view word = NextWord(rest);
        if (blocks.Take(LineParser(source, lineNumber), lineNumber, word, rest)) continue;
        commands.push_back(ParseLine(source, lineNumber, line));
    }
    // Has to come before `source` is moved from on the next line.
    blocks.ExpectAllClosed(source);
    return Script(std::move(source), std::move(commands));
}

Script Script::Load(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw ScriptError(source, 0, "cannot read the script: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(source, 0, std::string("cannot read the script: ") + std::strerror(errno));
    // One byte more than allowed tells a script at the limit from a larger one, without reading the rest
    // (a device such as /dev/zero never ends).
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case, so only
    // badbit counts as a failure. gcount then gives the real length.
    if (in.bad()) throw ScriptError(source, 0, "cannot read the script: reading failed");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes)
        throw ScriptError(source, 0,
                          "the script is larger than 1 MB (" + std::to_string(kMaxBytes) + " bytes)");
    return Parse(text, source);
}

}  // namespace engine
