/*
 * Finds the videos that the content's JSON files name, and words advice about clips that cost much
 * to decode or whose loop jumps. A Collector walks each parsed document and turns strings under
 * known member names into NamedClip entries, one per video file that is there. AdviceOn then
 * measures a clip's cost and its wrap on an open MediaFile. ClipWarnings opens the clips itself,
 * while CheckContentWithAdvice uses those ContentChecker has open and opens just the rest
 * afterwards. Results go into one slot per clip, so warnings keep the order of the clips however
 * the threads finish.
 */
#include "game/Content/ClipAdvice.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/content/ContentPath.h"
#include "engine/footage/ClipCost.h"
#include "engine/footage/ClipThumbnails.h"
#include "engine/footage/LoopSearch.h"
#include "engine/media/MediaFile.h"
#include "game/Content/ContentChecker.h"

namespace game {

namespace {

// The role is pasted into the suggested command as its `--role`, and `loops` alone decides whether
// LoopWarning measures the clip.
struct Member {
    const char* name;
    const char* role;
    bool loops;
};

// The members that name videos, and what the game does with each.
constexpr Member kVideoMembers[] = {
    {"backVideoPath", "chapter", true}, {"pathIdleVideo", "idle", true},    {"idle", "idle", true},
    {"pathSmileVideo", "smile", false}, {"smile", "smile", false},          {"smileReverse", "smile", false},
    {"pathIdle", "smile", false},       {"pathLightSmile", "smile", false}, {"pathHardSmile", "smile", false},
    {"laughter", "laughter", false},    {"pathFinalVideo", "final", false}, {"end", "final", false},
    {"Path", "final", false},           {"path", "final", false},           {"VideoPath", "preview", false},
};

// Matches the whole name and its case, which is why "Path" and "path" have a row each. The pointer
// leads into the constant table, so it stays valid.
const Member* VideoMember(const std::string& name) {
    for (const Member& member : kVideoMembers)
        if (name == member.name) return &member;
    return nullptr;
}

// Escapes a key for a JSON pointer: "a/b~c" becomes "a~1b~0c". Each character is replaced in a
// single pass, so the "~" of an inserted "~1" is not escaped again.
std::string Escaped(const std::string& token) {
    std::string out;
    for (char c : token) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// Holds references to the folder and the list, so both must outlive it. One collector serves all
// documents, which lets `_seen` drop a video that a second file names again.
class Collector {
public:
    Collector(const std::filesystem::path& contentDir, std::vector<NamedClip>& clips)
        : _contentDir(contentDir), _clips(clips) {}

    // Goes depth first. An object's keys become the member name, while an array hands its own name
    // down: in {"idle": ["a", "b"]} both strings count as "idle", with pointers /idle/0 and
    // /idle/1.
    void Walk(const std::string& file, const nlohmann::ordered_json& value, const std::string& pointer,
              const std::string& member) {
        if (value.is_object()) {
            for (const auto& [key, child] : value.items())
                Walk(file, child, pointer + "/" + Escaped(key), key);
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                Walk(file, value[i], pointer + "/" + std::to_string(i), member);
        } else if (value.is_string()) {
            Note(file, value.get<std::string>(), pointer, member);
        }
    }

private:
    void Note(const std::string& file, const std::string& path, const std::string& pointer,
              const std::string& member) {
        const Member* kind = VideoMember(member);
        if (kind == nullptr || path.empty()) return;
        std::string normal;
        try {
            normal = engine::NormalizeContentPath(path);
        } catch (const std::exception&) {
            return;  // the check names a bad path
        }
        // With an error code the test returns false instead of throwing, so a file that cannot be
        // looked up is passed over like a missing one.
        std::error_code error;
        if (!std::filesystem::is_regular_file(_contentDir / "StreamingAssets" / normal, error)) return;
        // The first naming wins, and it sets role and loops: a video met first as backVideoPath
        // stays a looping chapter clip even if a pathSmileVideo names it later. Comparing
        // normalised paths makes two spellings of one path a single clip.
        if (!_seen.insert(normal).second) return;
        _clips.push_back({file, pointer, normal, kind->role, kind->loops});
    }

    const std::filesystem::path& _contentDir;
    std::vector<NamedClip>& _clips;
    std::set<std::string> _seen;
};

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The shell's form of a path, quoted where it needs to be.
std::string Shell(const std::filesystem::path& path) {
    std::string text = path.string();
    if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/-+") ==
        std::string::npos)
        return text;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::filesystem::path FileOf(const std::filesystem::path& contentDir, const NamedClip& clip) {
    return contentDir / ContentChecker::StreamingAssetsFolder / clip.video;
}

std::optional<std::string> CostWarning(const std::filesystem::path& contentDir, const NamedClip& clip,
                                       const engine::MediaFile& media) {
    const std::filesystem::path file = FileOf(contentDir, clip);
    const engine::ClipCost cost = engine::MeasureClipCost(media);
    if (!cost.FarAbove()) return std::nullopt;
    std::filesystem::path made = file;
    // Puts the suggested output beside the source: a/b.webm gives a/b-game.mp4. The name always
    // differs from the source's, so the command does not write over its input.
    made.replace_filename(file.stem().string() + "-game.mp4");
    std::string text = "'" + clip.video + "' is " + cost.Describe() + ": it plays, but decodes " +
                       Fixed(cost.decodeRatio, 1) +
                       " times the pixels a second of a 720 x 1280, 30 a second clip and " +
                       "each of its pictures takes " + Fixed(cost.memoryRatio, 1) + " times the memory";
    if (cost.converted) text += " (they are converted to RGBA on the way to the screen)";
    return text + "; `reelplay import-clip " + Shell(file) + " " + Shell(made) + " --role " + clip.role +
           "` makes one that plays cheaply, to name here instead";
}

std::optional<std::string> LoopWarning(const std::filesystem::path& contentDir, const NamedClip& clip,
                                       engine::MediaFile& media) {
    if (!clip.loops) return std::nullopt;
    const std::filesystem::path file = FileOf(contentDir, clip);
    const engine::ClipEnds ends = engine::ReadClipEnds(media, file);
    // Without a picture from both ends there is no wrap to measure.
    if (ends.first.empty() || ends.last.empty()) return std::nullopt;
    const double jump = engine::Difference(ends.last.back(), ends.first.front());
    // The larger movement between neighbouring pictures at either end is the yardstick for the
    // jump: steps of 0.8 and 1.5 give 1.5. It stays 0 when each end yielded a single picture.
    double step = 0;
    if (ends.first.size() > 1) step = std::max(step, engine::Difference(ends.first[0], ends.first[1]));
    if (ends.last.size() > 1) step = std::max(step, engine::Difference(ends.last[0], ends.last[1]));
    if (!engine::JumpShows(jump, step)) return std::nullopt;
    return "the loop '" + clip.video + "' jumps from its last picture back to its first by " +
           Fixed(jump, 1) + " grey levels, where it moves " + Fixed(step, 1) +
           " from one picture to the next: the wrap shows; `reelplay find-loop " + Shell(file) +
           " --write OUT.mp4` finds the stretch of it that loops best";
}

// The warnings of a clip open already; none when it cannot be read (the check names a clip that cannot
// play).
std::vector<ContentProblem> AdviceOn(const std::filesystem::path& contentDir, const NamedClip& clip,
                                     engine::MediaFile& media) {
    std::vector<ContentProblem> found;
    // Both warnings are built before the first is pushed, so a throw while the loop's ends are
    // read gives up the cost warning too.
    try {
        // The cost reads nothing; the loop's ends are read after it.
        for (const auto& warning :
             {CostWarning(contentDir, clip, media), LoopWarning(contentDir, clip, media)})
            if (warning) found.push_back({clip.file, clip.pointer, *warning});
    } catch (const std::exception&) {
        found.clear();
    }
    return found;
}

std::vector<ContentProblem> AdviceOn(const std::filesystem::path& contentDir, const NamedClip& clip) {
    try {
        // The null interrupt callback means FFmpeg has nothing to ask whether a read should be
        // abandoned.
        engine::MediaFile media(FileOf(contentDir, clip), false, AVIOInterruptCB{nullptr, nullptr},
                                [] { return 1; });
        return AdviceOn(contentDir, clip, media);
    } catch (const std::exception&) {
        return {};
    }
}

// Calls `work` with each index below `count`, on a few threads.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    // The shared counter hands each index to exactly one thread, and a thread that finishes early
    // takes the next. `work` must not throw, since an exception leaving a pool thread ends the
    // program.
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    // hardware_concurrency may return 0, which the clamp raises to 1; 8 gives 4 threads and 32
    // gives 8.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1U, 8U);
    std::vector<std::jthread> pool;
    // The calling thread works too, so one thread fewer is started, and no more than there are
    // items. The pool is declared last, so its threads are joined before the counter and the
    // lambda they use go away.
    for (unsigned t = 1; t < threads && t < count; ++t) pool.emplace_back(worker);
    worker();
}

std::vector<ContentProblem> Joined(std::vector<std::vector<ContentProblem>>& found) {
    std::vector<ContentProblem> warnings;
    for (auto& each : found) warnings.insert(warnings.end(), each.begin(), each.end());
    return warnings;
}

}  // namespace

std::vector<NamedClip> NamedClips(const std::filesystem::path& contentDir) {
    std::vector<std::string> files;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the search
    // with the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".json" && it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(contentDir).generic_string());
    }
    // Directory order is unspecified. Sorting fixes which file names a clip first, and with it the
    // clip's role and the order of the warnings.
    std::sort(files.begin(), files.end());
    std::vector<NamedClip> clips;
    Collector collector(contentDir, clips);
    for (const std::string& file : files) {
        std::ifstream in(contentDir / file, std::ios::binary);
        // Parsing without exceptions yields a discarded value for broken JSON, which is skipped.
        // The ordered type keeps members as written, so "first named" follows the file.
        const nlohmann::ordered_json document = nlohmann::ordered_json::parse(in, nullptr, false);
        if (!document.is_discarded()) collector.Walk(file, document, "", "");
    }
    return clips;
}

std::vector<ContentProblem> ClipWarnings(const std::filesystem::path& contentDir) {
    const std::vector<NamedClip> clips = NamedClips(contentDir);
    // Sized beforehand, so threads write separate elements and nothing is reallocated under them.
    std::vector<std::vector<ContentProblem>> found(clips.size());
    InParallel(clips.size(), [&](std::size_t i) { found[i] = AdviceOn(contentDir, clips[i]); });
    return Joined(found);
}

AdvisedCheck CheckContentWithAdvice(const std::filesystem::path& contentDir) {
    const std::vector<NamedClip> clips = NamedClips(contentDir);
    // The checker hands over paths relative to the content folder, while NamedClip::video lacks
    // the streaming-assets folder, so the keys get it in front.
    std::map<std::string, std::size_t> byPath;
    for (std::size_t i = 0; i < clips.size(); ++i)
        byPath.emplace(std::string(ContentChecker::StreamingAssetsFolder) + "/" + clips[i].video, i);
    std::vector<std::vector<ContentProblem>> found(clips.size());
    // Each clip's slots are written by the one thread that has its file open.
    std::vector<char> read(clips.size(), 0);
    ContentChecker checker(contentDir);
    // Must be set before Run. The callback may run on several threads at once, so it only reads
    // `byPath` and `clips` and writes the slots of its own clip.
    checker.AlsoReadVideos([&](const std::string& path, engine::MediaFile& media) {
        const auto clip = byPath.find(path);
        if (clip == byPath.end()) return;
        found[clip->second] = AdviceOn(contentDir, clips[clip->second], media);
        // A char for each clip, because vector<bool> packs its flags and writes for neighbouring
        // clips would race.
        read[clip->second] = 1;
    });
    AdvisedCheck result;
    result.problems = checker.Run();
    result.namedMedia = checker.NamedMedia();
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (read[i] == 0) rest.push_back(i);
    // `k` counts within `rest`, not within `clips`: with rest = {2, 5}, k = 1 fills found[5].
    InParallel(rest.size(), [&](std::size_t k) { found[rest[k]] = AdviceOn(contentDir, clips[rest[k]]); });
    result.warnings = Joined(found);
    return result;
}

}  // namespace game
