#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonProblem.h"
#include "engine/stroke/GesturePattern.h"

namespace engine {

// The authored pattern file, content/gestures/patterns.json by default:
//   {"patterns": [{"id": "circle", "samples": [[[[x, y], [x, y], ...], ...], ...]}, ...]}
// Each sample is one drawing as a list of strokes, each stroke a list of [x, y] points in any units
// (y down); position, size, stroke order and direction do not matter to the recognizer.
struct GesturePatterns {
    static constexpr std::string_view DefaultFile = "gestures/patterns.json";

    std::vector<GesturePattern> patterns;

    template <class V>
    void Fields(V& v) {
        v("patterns", patterns, json::Required);
    }

    // What the member types cannot show: every pattern needs a unique, non-empty id and at least one
    // sample, every sample a stroke, every stroke a point, and every number must be finite. Each
    // problem names its JSON pointer; empty when the patterns are fit to recognise with.
    std::vector<json::JsonProblem> Problems() const;

    const GesturePattern* Find(std::string_view id) const;

    // Reads and checks pattern text. Throws json::JsonError for the first problem.
    static GesturePatterns FromText(std::string_view text);
    // Reads and checks a pattern file. Throws std::runtime_error naming the file, and the JSON pointer
    // of the first problem.
    static GesturePatterns Load(const std::filesystem::path& file);

    // Appends a sample to the pattern `id` of the file (a new pattern for an unknown id, a new file when
    // there is none), keeping everything else the file holds. Holds `file`.lock while it reads and
    // rewrites the file, so appends from two sessions (two processes) both land; writes a temporary file
    // of its own beside it and renames it over the old one, so a failure leaves the old file whole. Throws
    // std::runtime_error naming the file for one that cannot be read, parsed or written, or a sample that is
    // not fit. Answers how many samples the pattern has now.
    static std::size_t AppendSample(const std::filesystem::path& file, const std::string& id,
                                    const GestureDrawing& sample);
    // The same for several samples at once, in one rewrite.
    static std::size_t AppendSamples(const std::filesystem::path& file, const std::string& id,
                                     const std::vector<GestureDrawing>& samples);
    // Takes the last sample of `id` out of the file, under the same lock, and answers how many are left.
    // Throws std::runtime_error naming the file when it cannot be read or written, or when that sample is
    // the pattern's only one (a pattern needs a sample; the file is left as it was).
    static std::size_t DropLastSample(const std::filesystem::path& file, const std::string& id);
};

}  // namespace engine
