/*
 * Reads, checks and edits the file of patterns the recognizer matches against. Reading goes from
 * Load through FromText to Problems, and the first problem found becomes the error. Appending and
 * dropping samples both go through RewritePattern, which holds a lock file while it reads, checks,
 * changes and replaces the file. The change is made on the JSON tree rather than on the parsed
 * structs, and the result is put in place by a rename, so a failure before that leaves the file as
 * it was.
 */
#include "engine/stroke/GesturePatterns.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/json/JsonError.h"
#include "engine/json/JsonFile.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonWriter.h"
#include "engine/stroke/GestureRecognizer.h"

namespace engine {

namespace {

// Problems of one drawing, at `pointer`.
void DrawingProblems(const GestureDrawing& drawing, const std::string& pointer,
                     std::vector<json::JsonProblem>& out) {
    if (drawing.empty()) {
        out.push_back({pointer, "a sample needs at least one stroke"});
        return;
    }
    // The three values decide which whole-drawing check applies: whether all coordinates are
    // finite, whether some point differs from the first, and the first point found in any stroke.
    bool finite = true;
    bool extent = false;
    const Vec2* first = nullptr;
    for (std::size_t k = 0; k < drawing.size(); ++k) {
        const auto& stroke = drawing[k];
        const std::string strokePointer = pointer + "/" + std::to_string(k);
        if (stroke.empty()) out.push_back({strokePointer, "a stroke needs at least one point"});
        for (std::size_t p = 0; p < stroke.size(); ++p) {
            if (!std::isfinite(stroke[p].x) || !std::isfinite(stroke[p].y)) {
                out.push_back(
                    {strokePointer + "/" + std::to_string(p), "expected a point of finite numbers"});
                finite = false;
            }
            if (!first) first = &stroke[p];
            // One differing point is enough: (1, 1), (1, 1), (1, 2) has extent, while a single
            // point or the same point repeated has none.
            extent = extent || !(stroke[p] == *first);
        }
    }
    // Skipped when a point is not finite or there is no point at all, as those problems are
    // reported above. CanUse is asked only about finite drawings with some extent, so its refusal
    // can be put down to the span.
    if (finite && first && !extent)
        out.push_back({pointer, "a sample needs some extent: all its points are the same"});
    else if (finite && first && !GestureRecognizer::CanUse(drawing))
        out.push_back({pointer,
                       "the recognizer cannot use this sample: its points span too far to be measured "
                       "(keep them within about ±1e18)"});
}

std::string ReadFile(const std::filesystem::path& file) {
    return json::ReadJsonFile(file);
}

// An array of arrays of numbers (a stroke of points) or a short value goes on one line; anything
// else is indented, so a pattern file reads one stroke a line.
bool OnOneLine(const nlohmann::ordered_json& value) {
    if (!value.is_structured()) return true;
    // A stroke such as [[1, 2], [3, 4]] passes whatever its length. A list of strokes does not,
    // its innermost elements being arrays, and falls through to the length limit.
    if (value.is_array() && !value.empty()) {
        bool points = true;
        for (const auto& element : value) {
            points = points && element.is_array();
            if (points)
                for (const auto& number : element) points = points && number.is_number();
        }
        if (points) return true;
    }
    return value.dump().size() <= 60;
}

void Print(const nlohmann::ordered_json& value, int indent, std::string& out) {
    if (OnOneLine(value)) {
        out += json::ToCompactText(value);
        return;
    }
    // Empty arrays and objects are short enough for one line, so there is at least one element
    // from here on.
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        // The key is written as a JSON string of its own, which gives it quotes and escapes.
        if (object) out += json::ToCompactText(nlohmann::ordered_json(it.key())) + ": ";
        Print(it.value(), indent + 2, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + (object ? "}" : "]");
}

// Holds `file`.lock for one read-modify-write of the file: two recording sessions on one patterns file
// each append to what the other saved, rather than one writing the other's samples away.
class FileLock {
public:
    // The lock is on a file beside the patterns file, because WriteReplacing swaps the patterns
    // file for a new one and a lock on the old one would no longer hold back whoever opens the
    // new. A folder that cannot be made shows up as the failing open.
    explicit FileLock(const std::filesystem::path& file) {
        std::error_code error;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
        std::filesystem::path lock = file;
        lock += ".lock";
        _fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (_fd < 0) throw std::runtime_error(lock.string() + ": cannot be opened: " + std::strerror(errno));
        // Waits as long as another holder has the lock; a signal that interrupts the wait just
        // starts it again.
        while (::flock(_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            // Kept before close, which may change errno.
            const std::string reason = std::strerror(errno);
            ::close(_fd);
            throw std::runtime_error(lock.string() + ": cannot be locked: " + reason);
        }
    }
    // Closing the descriptor releases the lock. The .lock file itself stays on disk for the next
    // writer.
    ~FileLock() { ::close(_fd); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int _fd = -1;
};

// Writes the whole text to a temporary file and renames it over `file`, so a reader finds either
// the old content or the new, not a half-written mixture.
void WriteReplacing(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw std::runtime_error(file.string() + ": its folder cannot be made: " + error.message());
    // A name of this writer's own, so no other process's temporary file is written over.
    static std::atomic<unsigned> written{0};
    // In the same folder as `file`, since a rename cannot cross file systems. Process 4121 writing
    // patterns.json for the first time uses patterns.json.tmp-4121-1; the counter keeps threads of
    // one process apart.
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++written);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test, so that a write failing only when the buffer empties is noticed
        // before the rename.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            throw std::runtime_error(temporary.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error(file.string() + ": cannot be replaced: " + error.message());
    }
}

}  // namespace

std::vector<json::JsonProblem> GesturePatterns::Problems() const {
    std::vector<json::JsonProblem> out;
    if (patterns.empty()) out.push_back({"/patterns", "the file needs at least one pattern"});
    // Maps each id to the first pattern that has it. With "circle" at 0, 2 and 3, the problems are
    // at /patterns/2/id and /patterns/3/id, and both name pattern 0.
    std::map<std::string, std::size_t> ids;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const GesturePattern& pattern = patterns[i];
        const std::string pointer = "/patterns/" + std::to_string(i);
        if (pattern.id.empty()) {
            out.push_back({pointer + "/id", "a pattern needs an id"});
        } else if (auto [at, added] = ids.emplace(pattern.id, i); !added) {
            out.push_back({pointer + "/id", "the id \"" + pattern.id + "\" is already the id of pattern " +
                                                std::to_string(at->second)});
        }
        if (pattern.samples.empty())
            out.push_back({pointer + "/samples", "a pattern needs at least one sample"});
        for (std::size_t s = 0; s < pattern.samples.size(); ++s)
            DrawingProblems(pattern.samples[s], pointer + "/samples/" + std::to_string(s), out);
    }
    return out;
}

// The pointer leads into `patterns` and holds only until that vector changes or goes; null when no
// pattern has the id.
const GesturePattern* GesturePatterns::Find(std::string_view id) const {
    for (const GesturePattern& pattern : patterns)
        if (pattern.id == id) return &pattern;
    return nullptr;
}

GesturePatterns GesturePatterns::FromText(std::string_view text) {
    GesturePatterns out;
    json::JsonReader(json::JsonReader::Mode::Throw).Read(text, out);
    const auto problems = out.Problems();
    // Problems collects them all, in file order; only the first is thrown.
    if (!problems.empty()) throw json::JsonError(problems.front().pointer, problems.front().message);
    return out;
}

GesturePatterns GesturePatterns::Load(const std::filesystem::path& file) {
    const std::string text = ReadFile(file);
    try {
        return FromText(text);
    } catch (const json::JsonError& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

namespace {

// One read-modify-write of the file under its lock: `change` edits the pattern `id` (made when the file
// or the pattern is new) and answers what the caller is told. A file the recognizer could not use is
// left alone rather than rewritten.
template <class Change>
std::size_t RewritePattern(const std::filesystem::path& file, const std::string& id, Change change) {
    // Held until the function returns, so it covers everything from the first read to the rename.
    const FileLock lock(file);
    nlohmann::ordered_json tree = {{"patterns", nlohmann::ordered_json::array()}};
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        const std::string text = ReadFile(file);
        // FromText is called only for its checks and its result is dropped. The tree parsed next
        // is what gets edited, and being ordered it keeps the members in the order the file has
        // them.
        try {
            (void)GesturePatterns::FromText(text);
            tree = json::ParseJsonText(text);
        } catch (const json::JsonError& bad) {
            throw std::runtime_error(file.string() + ": " + bad.what());
        }
    }
    auto& list = tree["patterns"];
    nlohmann::ordered_json* pattern = nullptr;
    for (auto& entry : list)
        if (entry["id"] == id) pattern = &entry;
    if (!pattern) {
        list.push_back({{"id", id}, {"samples", nlohmann::ordered_json::array()}});
        // Taken after push_back, which may move the list's elements.
        pattern = &list.back();
    }
    // A throw from `change` leaves the file untouched, as nothing has been written yet.
    const std::size_t answer = change((*pattern)["samples"]);
    // A pattern with no sample is no pattern: the file would no longer load.
    if ((*pattern)["samples"].empty())
        throw std::runtime_error(file.string() + ": \"" + id + "\" would be left without a sample");
    std::string text;
    Print(tree, 0, text);
    text += "\n";
    WriteReplacing(file, text);
    return answer;
}

}  // namespace

std::size_t GesturePatterns::AppendSample(const std::filesystem::path& file, const std::string& id,
                                          const GestureDrawing& sample) {
    return AppendSamples(file, id, {sample});
}

std::size_t GesturePatterns::AppendSamples(const std::filesystem::path& file, const std::string& id,
                                           const std::vector<GestureDrawing>& samples) {
    if (id.empty()) throw std::runtime_error(file.string() + ": a pattern needs an id");
    if (samples.empty()) throw std::runtime_error(file.string() + ": no samples of \"" + id + "\" to add");
    // All samples are checked before the file is locked or read: one unfit sample means none of
    // them is added.
    for (const GestureDrawing& sample : samples) {
        std::vector<json::JsonProblem> problems;
        DrawingProblems(sample, "", problems);
        if (!problems.empty())
            throw std::runtime_error(file.string() + ": the new sample of \"" + id +
                                     "\" is not fit: " + problems.front().message);
    }
    return RewritePattern(file, id, [&samples](nlohmann::ordered_json& list) {
        for (const GestureDrawing& sample : samples) list.push_back(json::JsonWriter().Write(sample));
        // The pattern's new total, not the number added: two samples appended to three answer 5.
        return list.size();
    });
}

std::size_t GesturePatterns::DropLastSample(const std::filesystem::path& file, const std::string& id) {
    std::error_code error;
    // RewritePattern takes a missing file for a new one, and would make its folder and lock file
    // first.
    if (!std::filesystem::exists(file, error))
        throw std::runtime_error(file.string() + ": there is no such file");
    return RewritePattern(file, id, [&](nlohmann::ordered_json& list) {
        // A pattern read from the file has at least one sample, so an empty list means
        // RewritePattern has just made this one for an unknown id. Throwing here keeps it out of
        // the file.
        if (list.empty()) throw std::runtime_error(file.string() + ": there is no pattern \"" + id + "\"");
        if (list.size() == 1)
            throw std::runtime_error(file.string() + ": the only sample of \"" + id +
                                     "\" is kept: a pattern needs at least one");
        list.erase(list.size() - 1);
        return list.size();
    });
}

}  // namespace engine
