#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonTraits.h"
#include "engine/math/Vec.h"

namespace engine {

// A drawing as the recognizer takes it: its strokes, each the points it went through in order, in any
// units with y down.
using GestureDrawing = std::vector<std::vector<Vec2>>;

// One authored pattern: its id and the drawings that show it (several, drawn the ways people draw it).
// In JSON: {"id": "circle", "samples": [[[[x, y], ...], ...], ...]}, a sample being a list of strokes.
struct GesturePattern {
    std::string id;
    std::vector<GestureDrawing> samples;

    template <class V>
    void Fields(V& v) {
        v("id", id, json::Required);
        v("samples", samples, json::Required);
    }
};

}  // namespace engine

// A point of a pattern is written [x, y].
template <>
struct engine::json::Traits<engine::Vec2> {
    static std::string Expected() { return "a point [x, y] of two finite numbers"; }
    static void Write(nlohmann::ordered_json& out, const engine::Vec2& value);
    static void Read(const nlohmann::ordered_json& in, engine::Vec2& value);
};
