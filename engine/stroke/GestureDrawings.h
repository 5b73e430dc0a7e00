#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/json/JsonTraits.h"
#include "engine/stroke/GesturePattern.h"

namespace engine {

// A drawing someone made of a shape, as a file of drawings holds it: its label (a pattern id, or the
// name of a shape that is no pattern), who drew it when that is known, and its strokes.
struct LabelledDrawing {
    std::string label;
    std::string subject;  // the person who drew it; empty when unknown
    std::string speed;    // how fast they were asked to draw ("slow", "medium", "fast"); informative
    GestureDrawing strokes;

    template <class V>
    void Fields(V& v) {
        v("label", label, json::Required);
        v("subject", subject);
        v("speed", speed);
        v("strokes", strokes, json::Required);
    }
};

// A file of drawings, as `reelplay gesture-check` and `gesture-learn` read it (plain or gzip):
//   {"drawings": [{"label": "circle", "subject": "1", "strokes": [[[x, y], ...], ...]}, ...]}
struct GestureDrawings {
    std::vector<LabelledDrawing> drawings;

    template <class V>
    void Fields(V& v) {
        v("drawings", drawings, json::Required);
    }

    // Reads and checks a file of drawings: every drawing needs a label and strokes of at least a
    // point. Throws std::runtime_error naming the file and the JSON pointer of the first problem;
    // members it does not know are added to `warnings`, each naming the file.
    static GestureDrawings Load(const std::filesystem::path& file, std::vector<std::string>& warnings);
};

}  // namespace engine
