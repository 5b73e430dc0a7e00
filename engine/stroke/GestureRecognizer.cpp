#include "engine/stroke/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::size_t kN = GestureRecognizer::CloudSize;
using Cloud = std::array<Vec2, kN>;

float Distance(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The drawing as kN points evenly spaced along its strokes (the gaps between strokes do not count),
// scaled so its larger side is 1, centred on its centroid; nothing when it has no extent.
std::optional<Cloud> Normalise(const GestureDrawing& drawing) {
    double length = 0;
    for (const auto& stroke : drawing)
        for (std::size_t i = 1; i < stroke.size(); ++i) length += Distance(stroke[i - 1], stroke[i]);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;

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

    Vec2 low = cloud[0], high = cloud[0];
    for (const Vec2& p : cloud) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float size = std::max(high.x - low.x, high.y - low.y);
    if (!(size > 0)) return std::nullopt;
    Vec2 centre{};
    for (Vec2& p : cloud) {
        p = (p - low) * (1.0f / size);
        centre = centre + p;
    }
    centre = centre * (1.0f / static_cast<float>(kN));
    for (Vec2& p : cloud) p = p - centre;
    return cloud;
}

// Weighted sum of the distances from each point of `a`, taken from `start` on, to the nearest point of
// `b` not matched yet; the first match weighs 1, the last 1/kN. Stops early once past `bound`.
float CloudDistance(const Cloud& a, const Cloud& b, std::size_t start, float bound) {
    std::array<bool, kN> matched{};
    float sum = 0;
    for (std::size_t k = 0; k < kN; ++k) {
        const Vec2 p = a[(start + k) % kN];
        float nearest = std::numeric_limits<float>::infinity();
        std::size_t index = 0;
        for (std::size_t j = 0; j < kN; ++j) {
            if (matched[j]) continue;
            const float dx = p.x - b[j].x, dy = p.y - b[j].y;
            const float d = dx * dx + dy * dy;
            if (d < nearest) {
                nearest = d;
                index = j;
            }
        }
        matched[index] = true;
        sum += (1.0f - static_cast<float>(k) / static_cast<float>(kN)) * std::sqrt(nearest);
        if (sum >= bound) return sum;
    }
    return sum;
}

// The least weighted sum over the starting points tried, both ways round; at most `bound`.
float GreedyMatch(const Cloud& drawing, const Cloud& sample, float bound) {
    // About the square root of the cloud's size of starts: as good as trying all, far cheaper.
    const auto step = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(kN))));
    for (std::size_t start = 0; start < kN; start += step) {
        bound = std::min(bound, CloudDistance(drawing, sample, start, bound));
        bound = std::min(bound, CloudDistance(sample, drawing, start, bound));
    }
    return bound;
}

// The sum of the weights CloudDistance gives, which turns its sum into a mean.
constexpr float kWeights = static_cast<float>(kN + 1) / 2.0f;

}  // namespace

GestureRecognizer::GestureRecognizer(const GesturePatterns& patterns) {
    const auto problems = patterns.Problems();
    if (!problems.empty())
        throw std::invalid_argument("gesture patterns: " + problems.front().pointer + ": " +
                                    problems.front().message);
    for (std::size_t i = 0; i < patterns.patterns.size(); ++i) {
        const GesturePattern& pattern = patterns.patterns[i];
        _ids.push_back(pattern.id);
        for (const GestureDrawing& drawing : pattern.samples)
            if (auto cloud = Normalise(drawing)) _samples.push_back({i, *cloud});
    }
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
