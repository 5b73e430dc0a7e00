#pragma once

// What the gesture benchmarks measure on: the shipped patterns (content/gestures/patterns.json, or
// the file in REELPLAY_GESTURE_PATTERNS) and the drawings by people in tests/data/gestures (or the
// file in REELPLAY_HUMAN_DRAWINGS; REELPLAY_HUMAN_SUBJECTS=1,2,3 keeps only those people, as when
// tuning on some and keeping the others back).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/stroke/GestureDrawings.h"
#include "engine/stroke/GesturePatterns.h"

namespace bench {

inline std::filesystem::path SourceFile(const char* variable, const std::filesystem::path& fallback) {
    const char* value = std::getenv(variable);
    return value ? std::filesystem::path(value) : std::filesystem::path(REELPLAY_SOURCE_DIR) / fallback;
}

inline engine::GesturePatterns ShippedPatterns() {
    return engine::GesturePatterns::Load(
        SourceFile("REELPLAY_GESTURE_PATTERNS",
                   std::filesystem::path("content") / engine::GesturePatterns::DefaultFile));
}

inline std::vector<engine::LabelledDrawing> HumanDrawings() {
    std::vector<std::string> warnings;
    auto human = engine::GestureDrawings::Load(
        SourceFile("REELPLAY_HUMAN_DRAWINGS", "tests/data/gestures/human-unistrokes-s01-s04.json.gz"),
        warnings);
    if (const char* only = std::getenv("REELPLAY_HUMAN_SUBJECTS")) {
        const std::string list = std::string(",") + only + ",";
        std::erase_if(human.drawings, [&](const engine::LabelledDrawing& d) {
            return list.find("," + d.subject + ",") == std::string::npos;
        });
    }
    return human.drawings;
}

// Whether a sample of the patterns is one of the people's drawings (gesture-learn put it there).
inline bool IsHumanSample(const engine::GestureDrawing& sample,
                          const std::vector<engine::LabelledDrawing>& human) {
    return std::any_of(human.begin(), human.end(),
                       [&](const engine::LabelledDrawing& d) { return d.strokes == sample; });
}

}  // namespace bench
