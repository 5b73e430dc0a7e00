#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/stroke/GesturePattern.h"
#include "engine/stroke/GesturePatterns.h"

namespace engine {

// Matches a drawing against authored patterns as point clouds: every drawing, sample or not, is
// resampled to CloudSize points evenly spaced along its strokes, scaled to a unit square and
// centred on its centroid (a drawing whose narrow side is under a third of its wide one keeps its
// proportions; any other is stretched to a square, as hands draw shapes wider or taller). Two clouds are
// compared by matching each point greedily to the nearest unmatched point of the other, from several starting
// points and both ways round, earlier matches weighing more; the least weighted mean distance is theirs.
// Points carry no order, so stroke order and direction do not matter; position and size go with the
// normalisation. Immutable once built, so it may be shared between threads.
class GestureRecognizer {
public:
    static constexpr std::size_t CloudSize = 32;
    // The weighted mean distance (in units of the normalised square) at which the score reaches 0.
    static constexpr float ZeroScoreDistance = 0.25f;
    // The least score the drawing surface accepts unless authored otherwise. On drawings the shipped
    // patterns were not made from, it keeps about 99.7% of shapes drawn and lets 1% of random
    // scribbles through (bench/gesture_bench); higher is stricter.
    static constexpr float DefaultThreshold = 0.75f;

    struct Match {
        std::string patternId;  // empty when the drawing has no extent or there are no patterns
        float score = 0;        // 0..1: 1 - distance / ZeroScoreDistance, clamped
        float distance = 0;     // the weighted mean distance to the nearest sample
    };

    // Throws std::invalid_argument naming the JSON pointer of the first problem of the patterns.
    explicit GestureRecognizer(const GesturePatterns& patterns);
    // Whether a drawing can be matched at all: one whose size cannot be measured in single precision
    // (points near ±3e38) or that has no extent is set aside, as a sample and as a drawing.
    static bool CanUse(const GestureDrawing& drawing);

    // The pattern whose sample lies nearest to the drawing, whatever its score.
    Match Best(const GestureDrawing& drawing) const;

    std::size_t SampleCount() const { return _samples.size(); }

    // Each sample is also kept turned this far either way, so a drawing leaning as a hand leans still
    // lies near its pattern.
    static constexpr float LeanDegrees = 12;

    using Cloud = std::array<Vec2, CloudSize>;

private:
    struct Sample {
        std::size_t pattern;
        Cloud cloud;
    };

    std::vector<std::string> _ids;
    std::vector<Sample> _samples;
};

}  // namespace engine
