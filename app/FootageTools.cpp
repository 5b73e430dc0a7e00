/*
 * Runs the import-clip and find-loop commands: checks their options, hands the footage to the
 * engine and words the results for the terminal. Both go through Guarded, which turns exceptions
 * into exit codes, so the code beneath reports failure by throwing: std::invalid_argument for bad
 * arguments, another exception for footage that can't serve. find-loop reads small pictures of the
 * clip, picks a loop from them and then either writes it with the same import step as import-clip
 * or prints the command that would. Results go to `out`; the progress bar and errors go to `err`.
 */
#include "app/FootageTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/footage/ClipImport.h"
#include "engine/footage/ClipThumbnails.h"
#include "engine/footage/LoopSearch.h"

namespace reelplay {

namespace {

// Below this a loop would be a twitch rather than a breath.
constexpr double kDefaultMinLoopSeconds = 2.0;
// The game enters a smile clip at this time.
constexpr double kSmileEntrySeconds = 1.0;

// Writes a fixed number of decimals, so Fixed(2.5, 3) is "2.500". snprintf cuts text that would
// not fit the buffer instead of writing past it.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Quoted(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

// Throws std::invalid_argument, so Guarded answers with the usage and exit code 2. The commands
// call it before they read any footage. Case doesn't matter: "OUT.MP4" passes.
void RequireMp4(const std::filesystem::path& file, const char* what) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".mp4")
        throw std::invalid_argument(std::string(what) +
                                    " is written as MP4: give a name ending in .mp4, not '" + file.string() +
                                    "'");
}

// A bar on one line of the terminal, redrawn in place, only when the percentage moves.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, bool terminal) : _err(err), _terminal(terminal) {}
    // Also runs when reading or importing throws, so the bar's line is ended before Guarded prints
    // the error to the same stream.
    ~ProgressBar() { Done(); }
    // Not copied because the callback holds `this`: it draws through this very object and must not
    // be called after the bar is gone.
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    std::function<void(double, double)> Callback() {
        // Without a terminal the function is empty, so a log or a pipe gets no bar.
        if (!_terminal) return {};
        return [this](double done, double total) { Show(done, total); };
    }

    // Ends the line once, and only if something was drawn; a second call, such as the
    // destructor's, prints nothing.
    void Done() {
        if (_shown) _err << "\n" << std::flush;
        _shown = false;
    }

private:
    void Show(double done, double total) {
        // An unknown length, zero or NaN, draws nothing and avoids the division below.
        if (!(total > 0)) return;
        // For 45 of 60 seconds this is 75, which fills 75 * 30 / 100 = 22 of the 30 cells and
        // leaves 8 blank. The clamp holds the bar at 100 when `done` runs past `total`; without it
        // the count of blanks could go negative and become a huge size.
        const int percent = std::clamp(static_cast<int>(done / total * 100), 0, 100);
        if (_shown && percent == _percent) return;
        _percent = percent;
        _shown = true;
        constexpr int kWidth = 30;
        const int filled = percent * kWidth / 100;
        // The carriage return goes back to the start of the line so the next drawing covers this
        // one, and the flush is needed as no newline follows.
        _err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << percent << "%  "
             << Fixed(std::min(done, total), 1) << " of " << Fixed(total, 1) << " s" << std::flush;
    }

    std::ostream& _err;
    bool _terminal;
    bool _shown = false;
    int _percent = -1;
};

// Gives one line such as "1080 x 1920, h264 yuv420p (8-bit), 30.00 pictures a second, 300
// pictures, no sound"; the turn and "(variable)" appear just when they apply.
std::string DescribeFacts(const engine::ClipFacts& facts) {
    std::string text = std::to_string(facts.width) + " x " + std::to_string(facts.height);
    if (facts.rotation != 0)
        text += " (stored turned, shown " + std::to_string(facts.rotation) + " degrees clockwise)";
    text += ", " + facts.codec + " " + facts.pixelFormat + " (" + std::to_string(facts.bitDepth) + "-bit), " +
            Fixed(facts.framesPerSecond, 2) + " pictures a second" +
            (facts.variableRate ? " (variable)" : "") + ", " + std::to_string(facts.pictures) +
            " pictures, " + (facts.sound.empty() ? "no sound" : "sound: " + facts.sound);
    return text;
}

// The clip's thumbnails, with a bar while they are read.
std::vector<engine::Thumbnail> Thumbnails(const std::filesystem::path& file, std::ostream& err,
                                          bool terminal) {
    // Destroyed after the pictures are read and before the caller goes on, so the bar's line is
    // closed by the time results are printed.
    ProgressBar bar(err, terminal);
    return engine::ReadThumbnails(file, bar.Callback());
}

engine::ImportReport Import(const engine::ImportRequest& request, std::ostream& err, bool terminal) {
    ProgressBar bar(err, terminal);
    // The callback is set on a copy because it points at the local bar; set on the caller's
    // request it would outlive the bar.
    engine::ImportRequest withBar = request;
    withBar.progress = bar.Callback();
    return engine::ImportClip(withBar);
}

void PrintReport(const engine::ImportRequest& request, const engine::ImportReport& report,
                 std::ostream& out) {
    out << Quoted(request.in) << ": " << DescribeFacts(report.in) << "\n";
    out << Quoted(request.out) << ": " << DescribeFacts(report.out) << ", made for the role "
        << engine::ClipRoleName(request.role) << "\n";
    out << "changed:\n";
    for (const std::string& change : report.changes) out << "  - " << change << "\n";
}

// The fallback is the command's own default, Final for import-clip and Idle for find-loop. An
// unknown name throws instead of falling back, so a typing mistake doesn't make a clip for the
// wrong role.
engine::ClipRole RoleOf(const Options& options, engine::ClipRole fallback) {
    if (options.role.empty()) return fallback;
    const std::optional<engine::ClipRole> role = engine::ParseClipRole(options.role);
    if (!role)
        throw std::invalid_argument("--role takes " + engine::ClipRoleNames() + ", not '" + options.role +
                                    "'");
    return *role;
}

int ImportClipCommand(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    if (options.arguments.size() != 2)
        throw std::invalid_argument("import-clip takes the footage and the clip to make, IN OUT.mp4");
    engine::ImportRequest request;
    request.in = options.arguments[0];
    request.out = options.arguments[1];
    RequireMp4(request.out, "the clip");
    request.role = RoleOf(options, engine::ClipRole::Final);
    request.from = options.from;
    request.to = options.to;
    const engine::ImportReport report = Import(request, err, terminal);
    PrintReport(request, report, out);
    return 0;
}

// `step` is the median difference between neighbouring pictures, the measure of how much the
// footage moves anyway. When JumpShows says the jump is visible, a jump of 6 against a step of 2
// reads "3.0 times"; the test of `step` avoids dividing by zero for footage that stands still.
std::string Judged(double jump, double step) {
    if (!engine::JumpShows(jump, step)) return "within what the footage moves by itself: it does not show";
    return Fixed(step > 0 ? jump / step : 0, 1) +
           " times one picture to the next: it shows; film a longer take, standing still where it starts";
}

// `first` is the loop's opening picture, and the smile is searched for the picture most like it.
void PrintSmile(const Options& options, const engine::Thumbnail& first, std::ostream& out, std::ostream& err,
                bool terminal) {
    const std::vector<engine::Thumbnail> smile = Thumbnails(options.smileFile, err, terminal);
    const std::optional<engine::EntryChoice> entry = engine::FindEntry(smile, first, kSmileEntrySeconds);
    // A std::runtime_error, so exit code 1 without the usage: the arguments were fine, the footage
    // is too short.
    if (!entry)
        throw std::runtime_error("the smile " + Quoted(options.smileFile) + " is shorter than the " +
                                 Fixed(kSmileEntrySeconds, 1) + " s at which the game enters it");
    // Puts the chosen picture at the entry time of the cut clip: if it is at 3.4 s, the clip is
    // kept from 2.4 s and shows it 1.0 s in.
    const double keepFrom = entry->seconds - kSmileEntrySeconds;
    out << "smile: picture " << entry->picture << " (" << Fixed(entry->seconds, 3)
        << " s) is the closest to the loop's first, differing by " << Fixed(entry->difference, 2)
        << " grey levels; the game enters a smile at " << Fixed(kSmileEntrySeconds, 1)
        << " s, so keep it from " << Fixed(keepFrom, 3) << " s\n";
    if (options.writeSmileFile.empty()) {
        out << "  write it: reelplay import-clip " << Quoted(options.smileFile)
            << " OUT.mp4 --role smile --from " << Fixed(keepFrom, 3) << "\n";
        return;
    }
    engine::ImportRequest request;
    request.in = options.smileFile;
    request.out = options.writeSmileFile;
    request.role = engine::ClipRole::Smile;
    request.from = keepFrom;
    PrintReport(request, Import(request, err, terminal), out);
}

int FindLoopCommand(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    if (options.arguments.size() != 1) throw std::invalid_argument("find-loop takes one clip, IN");
    // Output names are checked before the thumbnails are read, so a wrong one is reported at once
    // and not after the whole clip has been gone through.
    if (!options.writeFile.empty()) RequireMp4(options.writeFile, "--write");
    if (!options.writeSmileFile.empty()) {
        RequireMp4(options.writeSmileFile, "--write-smile");
        if (options.smileFile.empty()) throw std::invalid_argument("--write-smile needs --smile SMILE");
    }
    const std::filesystem::path in = options.arguments[0];
    const double minSeconds = options.minSeconds.value_or(kDefaultMinLoopSeconds);
    const std::vector<engine::Thumbnail> pictures = Thumbnails(in, err, terminal);
    const double step = engine::TypicalStep(pictures);
    out << Quoted(in) << ": " << pictures.size() << " pictures, " << Fixed(pictures.back().seconds, 3)
        << " s to the last; one picture to the next differs by " << Fixed(step, 2)
        << " grey levels (the median; 0 is the same picture, 255 black against white)\n";
    // Empty when no two pictures are far enough apart for the shortest loop asked for.
    const std::optional<engine::LoopChoice> loop = engine::FindLoop(pictures, minSeconds);
    if (!loop)
        throw std::runtime_error(Quoted(in) + " is too short for a loop of at least " + Fixed(minSeconds, 2) +
                                 " s (--min-seconds sets the shortest)");
    // `end` is one past the loop's last picture, hence the minus one: a loop from 30 to an `end`
    // of 120 is printed as pictures 30 to 119.
    out << "loop: pictures " << loop->start << " to " << loop->end - 1 << " (" << Fixed(loop->startSeconds, 3)
        << " s to " << Fixed(loop->endSeconds, 3) << " s, " << Fixed(loop->endSeconds - loop->startSeconds, 3)
        << " s long); from its last picture back to its first it jumps by " << Fixed(loop->jump, 2)
        << " grey levels, " << Judged(loop->jump, step) << "\n";
    // Without --write nothing is written; the printed command carries the times found, and its
    // role falls back to "idle" just as the branch below falls back to Idle.
    if (options.writeFile.empty()) {
        out << "  write it: reelplay find-loop " << Quoted(in) << " --write OUT.mp4, or reelplay import-clip "
            << Quoted(in) << " OUT.mp4 --role " << (options.role.empty() ? "idle" : options.role)
            << " --from " << Fixed(loop->startSeconds, 3) << " --to " << Fixed(loop->endSeconds, 3) << "\n";
    } else {
        engine::ImportRequest request;
        request.in = in;
        request.out = options.writeFile;
        request.role = RoleOf(options, engine::ClipRole::Idle);
        request.from = loop->startSeconds;
        request.to = loop->endSeconds;
        PrintReport(request, Import(request, err, terminal), out);
    }
    // Done last because the smile is matched against the loop's first picture, which is known only
    // now; `start` is an index into `pictures`. It runs whether or not the loop itself was
    // written.
    if (!options.smileFile.empty())
        PrintSmile(options, pictures[static_cast<std::size_t>(loop->start)], out, err, terminal);
    return 0;
}

// Runs a command: bad arguments are 2 with the usage, failures 1 with their reason.
int Guarded(const std::function<int()>& command, std::ostream& err, const char* usage) {
    try {
        // std::invalid_argument has to be caught first: it derives from std::exception, so in the
        // other order bad arguments would exit with 1 and no usage.
        return command();
    } catch (const std::invalid_argument& e) {
        err << "reelplay: " << e.what() << "\n" << usage;
        return 2;
    } catch (const std::exception& e) {
        err << "reelplay: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

// The lambda captures by reference, which holds because Guarded calls it before returning.
int RunImportClip(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    return Guarded(
        [&] { return ImportClipCommand(options, out, err, terminal); }, err,
        "usage: reelplay import-clip IN OUT.mp4 [--role idle|smile|laughter|final|chapter|preview] "
        "[--from S] [--to S]\n");
}

// The usage text is kept apart from the parser, so a new option of this command has to be added
// here as well.
int RunFindLoop(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    return Guarded([&] { return FindLoopCommand(options, out, err, terminal); }, err,
                   "usage: reelplay find-loop IN [--write OUT.mp4] [--min-seconds S] [--smile SMILE "
                   "[--write-smile OUT.mp4]]\n");
}

}  // namespace reelplay
