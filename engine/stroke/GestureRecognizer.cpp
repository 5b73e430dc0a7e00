#include "engine/stroke/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::size_t kN = GestureRecognizer::CloudSize;
using Cloud = GestureRecognizer::Cloud;

// A drawing narrower than this share of its width (or the other way round) is a line-like shape,
// whose thin side stretching would only blow up the hand's wobble.
constexpr float kLineLike = 0.3f;

float Distance(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// kN points evenly spaced along the strokes of a drawing `length` long (the gaps between strokes do
// not count).
Cloud Resample(const GestureDrawing& drawing, double length) {
    Cloud cloud{};
    const double step = length / static_cast<double>(kN - 1);
    std::size_t count = 0;
    double walked = 0;  // along the whole drawing, up to the start of the current segment
    for (const auto& stroke : drawing) {
        for (std::size_t i = 1; i < stroke.size() && count < kN; ++i) {
            const Vec2 a = stroke[i - 1], b = stroke[i];
            const double segment = Distance(a, b);
            if (segment <= 0) continue;
            while (count < kN && static_cast<double>(count) * step <= walked + segment) {
                const auto t = static_cast<float>((static_cast<double>(count) * step - walked) / segment);
                cloud[count++] = a + (b - a) * std::clamp(t, 0.0f, 1.0f);
            }
            walked += segment;
        }
    }
    // Rounding can leave the last point short of the end.
    for (auto stroke = drawing.rbegin(); count < kN && stroke != drawing.rend(); ++stroke) {
        if (stroke->size() < 2) continue;
        while (count < kN) cloud[count++] = stroke->back();
    }
    return cloud;
}

// The drawing resampled, scaled into the unit square and centred on its centroid; nothing when it has
// no extent.
std::optional<Cloud> Normalise(const GestureDrawing& drawing) {
    double length = 0;
    for (const auto& stroke : drawing)
        for (std::size_t i = 1; i < stroke.size(); ++i) length += Distance(stroke[i - 1], stroke[i]);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    Cloud cloud = Resample(drawing, length);

    Vec2 low = cloud[0], high = cloud[0];
    for (const Vec2 p : cloud) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float width = high.x - low.x, height = high.y - low.y;
    const float size = std::max(width, height);
    if (!(size > 0)) return std::nullopt;
    Vec2 scale{1.0f / size, 1.0f / size};
    if (std::min(width, height) >= kLineLike * size) scale = {1.0f / width, 1.0f / height};
    Vec2 centre{};
    for (Vec2& p : cloud) {
        p = (p - low) * scale;
        centre = centre + p;
    }
    centre = centre * (1.0f / static_cast<float>(kN));
    for (Vec2& p : cloud) p = p - centre;
    return cloud;
}

GestureDrawing Turned(const GestureDrawing& drawing, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    GestureDrawing out = drawing;
    for (auto& stroke : out)
        for (Vec2& p : stroke) p = {p.x * c - p.y * s, p.x * s + p.y * c};
    return out;
}

// The weight of the k-th match of a pass: the first weighs 1, the last 1/kN.
float Weight(std::size_t k) {
    return 1.0f - static_cast<float>(k) / static_cast<float>(kN);
}

// Weighted sum of the distances from each point of `a`, taken from `start` on, to the nearest point of
// `b` not matched yet. Stops early once past `bound`.
float CloudDistance(const Cloud& a, const Cloud& b, std::size_t start, float bound) {
    std::array<bool, kN> matched{};
    float sum = 0;
    for (std::size_t k = 0; k < kN; ++k) {
        const Vec2 p = a[(start + k) % kN];
        float nearest = std::numeric_limits<float>::infinity();
        std::size_t index = 0;
        for (std::size_t j = 0; j < kN; ++j) {
            const float dx = p.x - b[j].x, dy = p.y - b[j].y;
            const float d = dx * dx + dy * dy;
            if (!matched[j] && d < nearest) {
                nearest = d;
                index = j;
            }
        }
        matched[index] = true;
        sum += Weight(k) * std::sqrt(nearest);
        if (sum >= bound) return sum;
    }
    return sum;
}

// For every point of `a`, the distance to the nearest point of `b`, matched or not: no pass can match
// it closer, so these bound a pass from below.
std::array<float, kN> Nearest(const Cloud& a, const Cloud& b) {
    std::array<float, kN> out{};
    for (std::size_t i = 0; i < kN; ++i) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const Vec2 q : b) {
            const float dx = a[i].x - q.x, dy = a[i].y - q.y;
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
        out[i] = std::sqrt(nearest);
    }
    return out;
}

float LowerBound(const std::array<float, kN>& nearest, std::size_t start) {
    float sum = 0;
    for (std::size_t k = 0; k < kN; ++k) sum += Weight(k) * nearest[(start + k) % kN];
    return sum;
}

// The least weighted sum over the passes tried, from several starts both ways round; at most `bound`.
float GreedyMatch(const Cloud& drawing, const Cloud& sample, float bound) {
    const auto fromDrawing = Nearest(drawing, sample);
    const auto fromSample = Nearest(sample, drawing);
    // About the square root of the cloud's size of starts: nearly as good as trying all, far cheaper.
    const auto step = static_cast<std::size_t>(std::sqrt(static_cast<double>(kN)));
    for (std::size_t start = 0; start < kN; start += step) {
        if (LowerBound(fromDrawing, start) < bound)
            bound = std::min(bound, CloudDistance(drawing, sample, start, bound));
        if (LowerBound(fromSample, start) < bound)
            bound = std::min(bound, CloudDistance(sample, drawing, start, bound));
    }
    return bound;
}

// The sum of the weights of a pass, which turns its sum into a mean.
constexpr float kWeights = static_cast<float>(kN + 1) / 2.0f;

}  // namespace

bool GestureRecognizer::CanUse(const GestureDrawing& drawing) {
    return Normalise(drawing).has_value();
}

GestureRecognizer::GestureRecognizer(const GesturePatterns& patterns) {
    const auto problems = patterns.Problems();
    if (!problems.empty())
        throw std::invalid_argument("gesture patterns: " + problems.front().pointer + ": " +
                                    problems.front().message);
    // Upright samples first: they are the likeliest nearest, and an early near one lets the
    // matching of the rest stop sooner.
    for (const float lean : {0.0f, -LeanDegrees, LeanDegrees}) {
        for (std::size_t i = 0; i < patterns.patterns.size(); ++i) {
            for (const GestureDrawing& drawing : patterns.patterns[i].samples)
                if (auto cloud = Normalise(lean == 0 ? drawing : Turned(drawing, lean)))
                    _samples.push_back({i, *cloud});
        }
    }
    for (const GesturePattern& pattern : patterns.patterns) _ids.push_back(pattern.id);
}

GestureRecognizer::Match GestureRecognizer::Best(const GestureDrawing& drawing) const {
    Match match;
    const auto cloud = Normalise(drawing);
    if (!cloud || _samples.empty()) return match;
    float best = std::numeric_limits<float>::infinity();
    const Sample* nearest = nullptr;
    for (const Sample& sample : _samples) {
        const float d = GreedyMatch(*cloud, sample.cloud, best);
        if (d < best) {
            best = d;
            nearest = &sample;
        }
    }
    if (!nearest) return match;
    match.patternId = _ids[nearest->pattern];
    match.distance = best / kWeights;
    match.score = std::clamp(1.0f - match.distance / ZeroScoreDistance, 0.0f, 1.0f);
    return match;
}

}  // namespace engine
