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
// proportions; any other is stretched to a square, as hands draw shapes wider or taller). Each point
// also carries how sharply the stroke turns there and which line it runs along, so that points lying
// alike on strokes that run otherwise (a rectangle's corner on a circle's bend) lie apart. Two clouds are
// compared by matching each point greedily to the nearest unmatched point of the other, from several starting
// points and both ways round, earlier matches weighing more; the least weighted mean distance is theirs.
// Points carry no order, so stroke order and direction do not matter; position and size go with the
// normalisation. Samples are matched in the order of a cheap lower bound of their distance, and those
// whose bound passes the nearest found are skipped. Immutable once built, so it may be shared between
// threads.
class GestureRecognizer {
public:
    static constexpr std::size_t CloudSize = 32;
    // The weighted mean distance (in units of the normalised square) at which the score reaches 0.
    static constexpr float ZeroScoreDistance = 0.48f;
    // The least score the drawing surface accepts unless authored otherwise; higher is stricter. With
    // the shipped patterns (bench/gesture_bench): of drawings by people whose drawings the samples did
    // not come from, 99.4% of the patterns' are recognised and none of the other shapes accepted; of
    // generated drawings, 99.9% are recognised and 0.9% of random scribbles accepted.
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

    // The weighted mean distance between two drawings as Best measures it, neither turned; infinity
    // when either cannot be used.
    static float Distance(const GestureDrawing& a, const GestureDrawing& b);

    // Each sample is also kept turned this far either way, so a drawing leaning as a hand leans still
    // lies near its pattern.
    static constexpr float LeanDegrees = 12;

    // The points of a drawing as the matching compares them: for each, where it lies in the normalised
    // square, how sharply the drawing turns there and which line it runs along (weighted to count like
    // distances). Kept a coordinate an array, so the distances from one point to all of another cloud's
    // are computed side by side.
    struct Cloud {
        using Coordinate = std::array<float, CloudSize>;
        Coordinate x{}, y{}, turn{}, headingX{}, headingY{};
    };

private:
    struct Sample {
        std::size_t pattern;
        Cloud cloud;
    };

    std::vector<std::string> _ids;
    std::vector<Sample> _samples;
};

}  // namespace engine
