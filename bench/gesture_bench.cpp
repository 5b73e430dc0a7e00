// The gesture recognizer on the shipped patterns (content/gestures/patterns.json, or the file in
// REELPLAY_GESTURE_PATTERNS). HeldOutAccuracy holds each sample out in turn, recognises perturbed
// copies of it against the rest (rotated within +-15 degrees, stretched unevenly, jittered, sampled
// at another density, strokes shuffled and reversed), prints the confusion table, and counts random
// scribbles accepted; its counters are the shares. RecognizeOneDrawing is the time of one drawing
// against every shipped sample.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/GestureData.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/GestureRecognizer.h"

namespace {

using engine::GestureDrawing;
using engine::GesturePatterns;
using engine::GestureRecognizer;
using engine::Vec2;

// The recognizer's own default, so the shares tell how it does at that setting.
constexpr float kThreshold = GestureRecognizer::DefaultThreshold;
constexpr int kCopies = 50;
// One scribble more or less accepted moves the share by 0.05%.
constexpr int kScribbles = 2000;

// Points every `spacing` along the stroke (at least its two ends).
std::vector<Vec2> Resample(const std::vector<Vec2>& stroke, float spacing) {
    // The stroke must have a point, and `spacing` must be above zero, as the inner loop advances
    // by nothing else.
    std::vector<Vec2> out{stroke.front()};
    float carried = 0;
    for (std::size_t i = 1; i < stroke.size(); ++i) {
        const Vec2 a = stroke[i - 1], b = stroke[i];
        const float length = (b - a).Length();
        // `carried` is the path walked since the last point placed, so the spacing runs on around
        // corners. With spacing 3 and two segments of length 4, the first places a point at 3 and
        // carries 1; the second places one 2 along it, at 6 in all.
        float at = spacing - carried;
        while (at <= length) {
            out.push_back(a + (b - a) * (at / length));
            at += spacing;
        }
        carried = length - (at - spacing);
    }
    // The end is kept even when it is nearer than `spacing` to the last point: the example gives
    // 0, 3, 6 and 8.
    if (!(out.back() == stroke.back())) out.push_back(stroke.back());
    return out;
}

// Everything random comes from the caller's `rng`, so the result depends on the seed and on all
// the draws made before, and adding a draw here changes every later drawing.
GestureDrawing Perturb(const GestureDrawing& drawing, std::mt19937& rng) {
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(rng);
    };
    // Starts inside out, so that the first point sets both corners.
    Vec2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
    for (const auto& stroke : drawing)
        for (Vec2 p : stroke) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    const Vec2 centre = (low + high) * 0.5f;
    // The longer side scales the jitter and the spacing, so large and small drawings are disturbed
    // alike: at 200 units the jitter's deviation is 2.4 and the spacing 2 to 16.
    const float size = std::max(high.x - low.x, high.y - low.y);
    const float angle = uniform(-15, 15) * std::numbers::pi_v<float> / 180;
    // Drawn separately, so the proportions change by up to 1.25 / 0.8, about 1.56.
    const float sx = uniform(0.8f, 1.25f), sy = uniform(0.8f, 1.25f);
    const float zoom = uniform(0.3f, 3.0f);
    const Vec2 shift{uniform(-500, 500), uniform(-500, 500)};
    std::normal_distribution<float> jitter(0, 0.012f * size);
    // From a few points a stroke to many.
    const float spacing = size * uniform(0.01f, 0.08f);

    GestureDrawing out;
    for (const auto& stroke : drawing) {
        // A stroke of one point, a dot, has no length to divide and stays as it is.
        std::vector<Vec2> points = stroke.size() > 1 ? Resample(stroke, spacing) : stroke;
        for (Vec2& p : points) {
            Vec2 d = p - centre;
            d = {d.x * std::cos(angle) - d.y * std::sin(angle),
                 d.x * std::sin(angle) + d.y * std::cos(angle)};
            // The jitter is added before the zoom and so grows with it, keeping the same
            // proportion to the drawing at every zoom.
            p = Vec2{d.x * sx + jitter(rng), d.y * sy + jitter(rng)} * zoom + shift;
        }
        if (rng() % 2) std::reverse(points.begin(), points.end());
        out.push_back(std::move(points));
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// A random smooth curve through 5 to 9 points in a square, in one or two strokes.
GestureDrawing Scribble(std::mt19937& rng) {
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(rng);
    };
    std::vector<Vec2> knots(5 + rng() % 5);
    for (Vec2& k : knots) k = {uniform(0, 400), uniform(0, 400)};
    std::vector<Vec2> curve;
    for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        // The curve needs a knot on either side of the segment; at the two ends the end knot
        // stands in for the missing one.
        const Vec2 p0 = knots[i == 0 ? 0 : i - 1], p1 = knots[i], p2 = knots[i + 1],
                   p3 = knots[std::min(i + 2, knots.size() - 1)];
        // A Catmull-Rom segment from p1 to p2: t = 0 gives p1 exactly. It stops at 11/12 because t
        // = 1 would repeat the next segment's first point, which is why the last knot is added
        // after the loop. Five knots make 4 * 12 + 1 = 49 points.
        for (int s = 0; s < 12; ++s) {
            const float t = static_cast<float>(s) / 12, t2 = t * t, t3 = t2 * t;
            curve.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                             (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                            0.5f);
        }
    }
    curve.push_back(knots.back());
    if (rng() % 3 != 0) return {curve};
    // About one scribble in three is cut into two strokes; 49 points split into 24 and 25.
    const std::size_t cut = curve.size() / 2;
    return {{curve.begin(), curve.begin() + static_cast<std::ptrdiff_t>(cut)},
            {curve.begin() + static_cast<std::ptrdiff_t>(cut), curve.end()}};
}

using Confusion = std::map<std::string, std::map<std::string, int>>;

// Each generated sample held out in turn (the people's drawings among the samples are measured on their
// own, by HumanHeldOut), its perturbed copies recognised against the rest; answers how many were
// recognised as their own pattern.
int RecogniseHeldOut(const GesturePatterns& shipped, std::mt19937& rng, Confusion& confusion) {
    const auto human = bench::HumanDrawings();
    int own = 0;
    for (std::size_t p = 0; p < shipped.patterns.size(); ++p) {
        const auto& pattern = shipped.patterns[p];
        for (std::size_t s = 0; s < pattern.samples.size(); ++s) {
            if (bench::IsHumanSample(pattern.samples[s], human)) continue;
            // A copy, since the erase below must not touch the shipped set that the later rounds
            // start from.
            GesturePatterns rest = shipped;
            auto& samples = rest.patterns[p].samples;
            samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(s));
            // With its only sample held out a pattern could never be the answer, so it is skipped
            // instead of counted as missed.
            if (samples.empty()) continue;
            const GestureRecognizer recognizer(rest);
            for (int c = 0; c < kCopies; ++c) {
                const auto match = recognizer.Best(Perturb(pattern.samples[s], rng));
                // A best match under the threshold counts as no answer, "?", which has its own
                // column in the table.
                const std::string answer = match.score >= kThreshold ? match.patternId : "?";
                ++confusion[pattern.id][answer];
                own += answer == pattern.id;
            }
        }
    }
    return own;
}

// Takes the table non-const because looking up a pair that never occurred adds it with a count of
// 0, which prints as 0.
void PrintConfusion(const GesturePatterns& shipped, Confusion& confusion) {
    std::printf("\nheld-out drawings, threshold %.2f: rows are the pattern drawn, columns the answer\n%-10s",
                static_cast<double>(kThreshold), "");
    std::vector<std::string> columns;
    for (const auto& pattern : shipped.patterns) columns.push_back(pattern.id);
    columns.push_back("?");
    for (const auto& column : columns) std::printf("%9s", column.c_str());
    std::printf("\n");
    for (const auto& pattern : shipped.patterns) {
        std::printf("%-10s", pattern.id.c_str());
        for (const auto& column : columns) std::printf("%9d", confusion[pattern.id][column]);
        std::printf("\n");
    }
}

void HeldOutAccuracy(benchmark::State& state) {
    const GesturePatterns shipped = bench::ShippedPatterns();
    // The fixed seed makes runs repeatable. The scribbles below go on with the same generator, so
    // a change in the number of held-out copies changes them as well.
    std::mt19937 rng(14);
    Confusion confusion;
    int own = 0, total = 0;
    // Only the held-out part is timed; the total is then summed from the table, so skipped samples
    // do not lower the share.
    for (auto _ : state) own += RecogniseHeldOut(shipped, rng, confusion);
    for (const auto& [label, answers] : confusion)
        for (const auto& [answer, count] : answers) total += count;

    // Scribbles belong to no pattern, so nothing is held out for them and every shipped sample may
    // match.
    const GestureRecognizer recognizer(shipped);
    int accepted = 0;
    std::map<std::string, int> scribbleAnswers;
    for (int i = 0; i < kScribbles; ++i) {
        const auto match = recognizer.Best(Scribble(rng));
        if (match.score >= kThreshold) {
            ++accepted;
            ++scribbleAnswers[match.patternId];
        }
    }

    PrintConfusion(shipped, confusion);
    // The max keeps an empty table, when no sample could be held out, from dividing by zero.
    std::printf("recognised as their own pattern: %d of %d (%.2f%%)\n", own, total,
                100.0 * own / std::max(total, 1));
    std::printf("random scribbles accepted: %d of %d (%.2f%%)", accepted, kScribbles,
                100.0 * accepted / kScribbles);
    for (const auto& [id, count] : scribbleAnswers) std::printf(" %s %d", id.c_str(), count);
    std::printf("\n\n");
    state.counters["own"] = static_cast<double>(own) / std::max(total, 1);
    state.counters["scribbles"] = static_cast<double>(accepted) / kScribbles;
}
// One pass is enough, as the result is the shares and not the time.
BENCHMARK(HeldOutAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

void RecognizeOneDrawing(benchmark::State& state) {
    const GesturePatterns shipped = bench::ShippedPatterns();
    const GestureRecognizer recognizer(shipped);
    std::mt19937 rng(7);
    // Built before the timing starts. These are copies of samples the recognizer still holds, so
    // they serve for timing and say nothing about accuracy.
    std::vector<GestureDrawing> drawings;
    for (const auto& pattern : shipped.patterns)
        for (const auto& sample : pattern.samples) drawings.push_back(Perturb(sample, rng));
    // Adds drawings that follow no pattern, and keeps the list from being empty, which the
    // remainder below relies on.
    for (int i = 0; i < 16; ++i) drawings.push_back(Scribble(rng));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.Best(drawings[next]));
        // Goes round all the drawings, so the time averages over different shapes and point
        // counts.
        next = (next + 1) % drawings.size();
    }
    state.counters["samples"] = static_cast<double>(recognizer.SampleCount());
}
BENCHMARK(RecognizeOneDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
