/*
 * Turns the program's arguments into an Options and works out the default folder for its data.
 * ParseCommandLine walks the arguments with one index, which it shares by reference with the
 * helpers: a helper that recognises an option moves the index past the value and returns true, and
 * one that doesn't leaves it alone so the next can try. The text of a value goes through a checker
 * that returns the typed value or throws std::invalid_argument with a message for the user. A data
 * folder that was not given stays empty in the result; DefaultDataDir is a separate call, and
 * DataDirFallbackNotice repeats its tests of the environment.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "engine/record/RecordSettings.h"
#include "game/Scenes/GameScenes.h"

namespace reelplay {

namespace {

// Steps `i` onto the value, so the caller's loop, which adds one more, goes on with the word after
// it. The next word is taken whatever it begins with: in `--frames -5` the -5 reaches FrameCount,
// which refuses it with its own message. When the option is the last word, it throws and `i` stays
// put.
const std::string& Value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
}

// Reads the whole text as one number, independent of the locale. std::from_chars skips no spaces
// and takes no leading plus, and for an unsigned T it takes no minus either, so "-1" fails for a
// std::size_t.
template <typename T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `ec` catches empty text, text that doesn't begin with a number and a value too large for T;
    // the check of `end` catches what is left over, as in "12abc", where reading stops after the
    // 12.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + " takes a number, not '" + text + "'");
    return value;
}

float FixedDeltaTime(const std::string& text) {
    const auto seconds = Number<float>("--fixed-dt", text);
    // Written as a negated range because from_chars also reads "nan": every comparison with NaN is
    // false, so the negation refuses it, where `seconds <= 0 || seconds > 1` would let it through.
    // Zero is refused and exactly 1 is accepted.
    if (!(seconds > 0 && seconds <= 1))
        throw std::invalid_argument("--fixed-dt must be between 0 and 1 second");
    return seconds;
}

std::int64_t FrameCount(const std::string& text) {
    const auto frames = Number<std::int64_t>("--frames", text);
    // Options starts with `frames` at -1, so refusing negatives keeps a given count distinct from
    // that default. 0 is accepted.
    if (frames < 0) throw std::invalid_argument("--frames must not be negative");
    return frames;
}

// A recognizer score from 0 to 1.
float Threshold(const std::string& text) {
    const auto threshold = Number<float>("--threshold", text);
    // Both ends are accepted, and the negated form refuses NaN as in FixedDeltaTime.
    if (!(threshold >= 0 && threshold <= 1))
        throw std::invalid_argument("--threshold takes a score from 0 to 1");
    return threshold;
}

// How many samples gesture-learn picks a pattern: every one costs recognition time.
std::size_t PerLabel(const std::string& text) {
    const auto count = Number<std::size_t>("--per-label", text);
    if (count < 1 || count > 1000) throw std::invalid_argument("--per-label takes a count from 1 to 1000");
    return count;
}

// A file or folder name that must not be empty; `what` says which.
const std::string& Named(const std::string& option, const std::string& text, const char* what) {
    // Returns the caller's own string by reference, so the result lives as long as the argument
    // list does.
    if (text.empty()) throw std::invalid_argument(option + " needs " + what);
    return text;
}

// WIDTHxHEIGHT, each side within the window bounds.
std::pair<int, int> WindowSize(const std::string& text) {
    // Splits at the first 'x': "540x960" gives "540" and "960". In "540x960x2" the second part is
    // "960x2", which Number refuses because of what follows the digits, and in "x960" the first
    // part is empty, which it refuses too.
    const auto x = text.find('x');
    if (x == std::string::npos)
        throw std::invalid_argument("--window takes WIDTHxHEIGHT, not '" + text + "'");
    const std::string range =
        "between " + std::to_string(kMinWindowSide) + " and " + std::to_string(kMaxWindowSide) + " pixels";
    std::pair<int, int> size;
    try {
        size = {Number<int>("--window", text.substr(0, x)), Number<int>("--window", text.substr(x + 1))};
    } catch (const std::invalid_argument&) {
        // Number's message would quote just one half of the text; this one shows the whole value
        // and the form expected.
        throw std::invalid_argument("--window takes WIDTHxHEIGHT, each " + range + ", not '" + text + "'");
    }
    const auto outside = [](int side) { return side < kMinWindowSide || side > kMaxWindowSide; };
    if (outside(size.first) || outside(size.second))
        throw std::invalid_argument("--window width and height must each be " + range + ", not '" + text +
                                    "'");
    return size;
}

// One of the gameplay scenes, by its exact name.
const std::string& GameScene(const std::string& text) {
    // The match is exact, including case. The result refers to `text`, not to the table's entry,
    // so it is valid as long as the argument is.
    for (std::string_view name : game::kGameplaySceneNames)
        if (name == text) return text;
    std::string names;
    for (std::size_t i = 0; i < game::kGameplaySceneNames.size(); ++i) {
        // Joins the names as a sentence would: of three, the second gets ", " before it and the
        // last gets " or ".
        if (i > 0) names += i + 1 == game::kGameplaySceneNames.size() ? " or " : ", ";
        names += "'" + std::string(game::kGameplaySceneNames[i]) + "'";
    }
    throw std::invalid_argument("--game-scene: no gameplay scene is named '" + text +
                                "'; the gameplay scenes are " + names);
}

// --record FILE.mp4: an MP4 is what it writes, so another name is a slip.
std::filesystem::path RecordFile(const std::string& text) {
    std::string extension = std::filesystem::path(text).extension().string();
    // std::tolower is undefined for a negative char, hence the step through unsigned char. Only
    // this copy of the extension is lowered: "Take.MP4" is accepted and returned with its own
    // spelling.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A bare ".mp4" is refused as well, since std::filesystem takes a name with just a leading dot
    // to have no extension.
    if (text.empty() || extension != ".mp4")
        throw std::invalid_argument("--record takes a file name ending in .mp4, not '" + text + "'");
    return text;
}

// --record-size WIDTHxHEIGHT: even sides (the pictures are stored as yuv420p) within the window bounds.
std::pair<int, int> RecordSize(const std::string& text) {
    const auto x = text.find('x');
    // Built before any check because a missing 'x', a side that is not a number and a side that is
    // odd or out of bounds share this one message.
    const std::string rule = "--record-size takes WIDTHxHEIGHT, even sides of " +
                             std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                             " pixels, not '" + text + "'";
    if (x == std::string::npos) throw std::invalid_argument(rule);
    std::pair<int, int> size;
    try {
        size = {Number<int>("--record-size", text.substr(0, x)),
                Number<int>("--record-size", text.substr(x + 1))};
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument(rule);
    }
    // Sides are judged one by one here and the area after that, as both can pass while the picture
    // is too large: 8192x1080 has 8847360 pixels, more than the 8294400 of 3840x2160.
    const auto bad = [](int side) { return side < kMinWindowSide || side > kMaxWindowSide || side % 2 != 0; };
    if (bad(size.first) || bad(size.second)) throw std::invalid_argument(rule);
    // The encoder's memory grows with the picture's area (8192x8192 took 7 GB for 20 frames).
    if (std::int64_t{size.first} * size.second > engine::RecordSettings::MaxPixels)
        throw std::invalid_argument("--record-size " + text + " has more pixels than 3840x2160 (" +
                                    std::to_string(engine::RecordSettings::MaxPixels) +
                                    "), the most a recording takes");
    return size;
}

// The recording's options; false when `a` is none of them.
bool RecordOption(const std::vector<std::string>& args, std::size_t& i, Options& o) {
    // A reference to the option's own element, so `a` still names the option after Value has moved
    // `i` on to the value.
    const std::string& a = args[i];
    if (a == "--record") {
        o.recordFile = RecordFile(Value(args, i));
    } else if (a == "--record-size") {
        std::tie(o.recordWidth, o.recordHeight) = RecordSize(Value(args, i));
    } else {
        return false;
    }
    return true;
}

// --log and --frame-log; false when `a` is neither.
bool LogOption(const std::vector<std::string>& args, std::size_t& i, Options& o) {
    const std::string& a = args[i];
    if (a == "--log") {
        // An empty value is accepted here, unlike for --frame-log, which goes through Named.
        o.logFile = Value(args, i);
    } else if (a == "--frame-log") {
        o.frameLogFile = Named(a, Value(args, i), "a file name");
    } else {
        return false;
    }
    return true;
}

// Seconds of footage: a finite number from 0.
double FootageSeconds(const std::string& option, const std::string& text) {
    const auto seconds = Number<double>(option, text);
    // The negated range refuses NaN, and the upper bound refuses infinity, which from_chars reads
    // too.
    if (!(seconds >= 0 && seconds <= 86400))
        throw std::invalid_argument(option + " takes seconds from 0 to 86400, not '" + text + "'");
    return seconds;
}

// The options of import-clip and find-loop; false when `a` is none of them.
bool FootageOption(const std::vector<std::string>& args, std::size_t& i, Options& o) {
    const std::string& a = args[i];
    if (a == "--role") {
        o.role = Named(a, Value(args, i), "a role");
    } else if (a == "--from") {
        // The field is an optional, so `--from 0` stays distinct from no --from at all.
        o.from = FootageSeconds(a, Value(args, i));
    } else if (a == "--to") {
        o.to = FootageSeconds(a, Value(args, i));
    } else if (a == "--write") {
        o.writeFile = Named(a, Value(args, i), "a file name");
    } else if (a == "--smile") {
        o.smileFile = Named(a, Value(args, i), "a file name");
    } else if (a == "--write-smile") {
        o.writeSmileFile = Named(a, Value(args, i), "a file name");
    } else if (a == "--min-seconds") {
        o.minSeconds = FootageSeconds(a, Value(args, i));
    } else {
        return false;
    }
    return true;
}

// The options that take no value; false when `a` is none of them.
bool FlagOption(const std::string& a, Options& o) {
    if (a == "--headless") {
        o.headless = true;
    } else if (a == "--watch") {
        o.watch = true;
    } else if (a == "--pretty") {
        o.pretty = true;
    } else if (a == "--yes") {
        o.yes = true;
    } else if (a == "--list-media") {
        o.listMedia = true;
    } else if (a == "--help" || a == "-h") {
        // Replaces a command already read: `find-loop --help` ends as "help" with no arguments. In
        // the order `--help find-loop` the command is taken by then, so find-loop becomes the
        // first argument of "help".
        o.command = "help";
    } else if (a == "--version") {
        o.command = "version";
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Options and plain words may come in any order: the first plain word is the command and later
// ones are its arguments. An option given twice keeps its last value.
Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option is a row of the help's table: one it does not list is unknown.
        if (a.starts_with("-") && FindOption(a) == nullptr)
            throw std::invalid_argument("unknown option " + a);
        if (a == "--content") {
            o.contentDir = Named(a, Value(args, i), "a folder name");
        } else if (a == "--data-dir") {
            o.dataDir = Value(args, i);
        } else if (a == "--window") {
            std::tie(o.windowWidth, o.windowHeight) = WindowSize(Value(args, i));
        } else if (a == "--fixed-dt") {
            o.fixedDeltaTime = FixedDeltaTime(Value(args, i));
        } else if (a == "--frames") {
            o.frames = FrameCount(Value(args, i));
        } else if (a == "--script") {
            o.script = Named(a, Value(args, i), "a file name");
        } else if (a == "--screenshot-dir") {
            o.screenshotDir = Named(a, Value(args, i), "a folder name");
        } else if (a == "--game-scene") {
            o.gameScene = GameScene(Value(args, i));
        } else if (a == "--patterns") {
            o.patternsFile = Named(a, Value(args, i), "a file name");
        } else if (a == "--threshold") {
            o.threshold = Threshold(Value(args, i));
        } else if (a == "--per-label") {
            o.perLabel = PerLabel(Value(args, i));
        } else if (LogOption(args, i, o) || RecordOption(args, i, o) || FootageOption(args, i, o) ||
                   FlagOption(a, o)) {
        } else if (a.starts_with("-")) {
            // Reached when an option passed the check against the help's table but no branch above
            // reads it, so a new option needs both a row there and a branch here. It is a
            // std::logic_error, not the std::invalid_argument used for the user's mistakes.
            throw std::logic_error("the option " + a + " has a row in the help but is not read");
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.arguments.push_back(a);
        }
    }
    // Checked after the loop so that --record-size may come before --record. RecordSize never
    // returns a width of 0, so a width above 0 means the option was given.
    if (o.recordWidth > 0 && o.recordFile.empty())
        throw std::invalid_argument("--record-size needs --record FILE.mp4");
    return o;
}

// Reads the environment and the working folder anew at each call and creates nothing on disk.
std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset, here and for HOME; otherwise the path
    // would come out relative to the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "reelplay";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "reelplay";
    return std::filesystem::current_path() / ".reelplay";
}

// Must test the same variables in the same way as DefaultDataDir; if one changes alone, the notice
// could appear for a folder the environment gave, or be absent for the fallback.
std::optional<std::string> DataDirFallbackNotice() {
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
        if (const char* value = std::getenv(name); value && *value) return std::nullopt;
    return "neither XDG_DATA_HOME nor HOME is set, so the progress is kept in '" + DefaultDataDir().string() +
           "', in the folder the game was started from; --data-dir DIR keeps it elsewhere";
}

}  // namespace reelplay
