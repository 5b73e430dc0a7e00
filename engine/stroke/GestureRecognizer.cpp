#include "engine/stroke/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kN = GestureRecognizer::CloudSize;
using Cloud = GestureRecognizer::Cloud;

// A drawing narrower than this share of its width (or the other way round) is a line-like shape,
// whose thin side stretching would only blow up the hand's wobble.
constexpr float kLineLike = 0.3f;

// Besides where it lies, a point of a cloud says how the stroke goes there, so that two drawings
// whose points lie alike but run otherwise (a rectangle's corner and a circle's bend, a scribble
// across a triangle's side) lie apart:
// - its turn: the angle between the way in from kTurnSpan points back and the way out to kTurnSpan
//   points on (over a single step, a hand's wobble would drown the corners), as a share of a half
//   turn, times kTurnWeight;
// - its heading: the line the stroke runs along, either way (so direction does not matter), as a
//   point on a circle of diameter kHeadingWeight, the angle doubled.
// The weights make them count like distances in the normalised square; they were chosen on drawings
// by people, each person held out in turn (bench/gesture_bench).
constexpr std::size_t kTurnSpan = 2;
constexpr float kTurnWeight = 0.3f;
constexpr float kHeadingWeight = 0.4f;

float Distance(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The squared distances from point i of `a` to every point of `b`. Returned by value, as the compiler
// then sees that nothing aliases and computes several at once.
std::array<float, kN> SquaredDistances(const Cloud& a, std::size_t i, const Cloud& b) {
    std::array<float, kN> out;
    const float x = a.x[i], y = a.y[i], turn = a.turn[i], hx = a.headingX[i], hy = a.headingY[i];
    for (std::size_t j = 0; j < kN; ++j) {
        const float dx = x - b.x[j], dy = y - b.y[j], dt = turn - b.turn[j];
        const float dh = hx - b.headingX[j], dk = hy - b.headingY[j];
        out[j] = dx * dx + dy * dy + dt * dt + dh * dh + dk * dk;
    }
    return out;
}

struct Resampled {
    std::array<Vec2, kN> points{};
    std::array<std::size_t, kN> stroke{};  // which stroke each point lies on
};

// kN points evenly spaced along the strokes of a drawing `length` long (the gaps between strokes do
// not count).
Resampled Resample(const GestureDrawing& drawing, double length) {
    Resampled out;
    const double step = length / static_cast<double>(kN - 1);
    std::size_t count = 0;
    double walked = 0;  // along the whole drawing, up to the start of the current segment
    for (std::size_t k = 0; k < drawing.size(); ++k) {
        const auto& stroke = drawing[k];
        for (std::size_t i = 1; i < stroke.size() && count < kN; ++i) {
            const Vec2 a = stroke[i - 1], b = stroke[i];
            const double segment = Distance(a, b);
            if (segment <= 0) continue;
            while (count < kN && static_cast<double>(count) * step <= walked + segment) {
                const auto t = static_cast<float>((static_cast<double>(count) * step - walked) / segment);
                out.stroke[count] = k;
                out.points[count++] = a + (b - a) * std::clamp(t, 0.0f, 1.0f);
            }
            walked += segment;
        }
    }
    // Rounding can leave the last point short of the end.
    for (std::size_t k = drawing.size(); count < kN && k-- > 0;) {
        if (drawing[k].size() < 2) continue;
        while (count < kN) {
            out.stroke[count] = k;
            out.points[count++] = drawing[k].back();
        }
    }
    return out;
}

// How sharply the drawing turns at point i, 0 for a point too near either end of its stroke to tell.
float Turn(const Resampled& r, std::size_t i) {
    if (i < kTurnSpan || i + kTurnSpan >= kN) return 0;
    if (r.stroke[i - kTurnSpan] != r.stroke[i] || r.stroke[i + kTurnSpan] != r.stroke[i]) return 0;
    const Vec2 in = r.points[i] - r.points[i - kTurnSpan], out = r.points[i + kTurnSpan] - r.points[i];
    const float angle = std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
    return kTurnWeight * std::abs(angle) / std::numbers::pi_v<float>;
}

// Which line the stroke runs along at point i (from its neighbours on the same stroke), the angle
// doubled so that both ways along it are one; nothing for a point alone on its stroke.
Vec2 Heading(const Resampled& r, std::size_t i) {
    const std::size_t from = i > 0 && r.stroke[i - 1] == r.stroke[i] ? i - 1 : i;
    const std::size_t to = i + 1 < kN && r.stroke[i + 1] == r.stroke[i] ? i + 1 : i;
    const Vec2 d = r.points[to] - r.points[from];
    const float length = d.Length();
    if (!(length > 0)) return {};
    const float c = d.x / length, s = d.y / length;
    return Vec2{c * c - s * s, 2 * c * s} * (kHeadingWeight / 2);
}

// The drawing resampled, scaled into the unit square and centred on its centroid, each point with its
// turn; nothing when it has no extent.
std::optional<Cloud> Normalise(const GestureDrawing& drawing) {
    double length = 0;
    for (const auto& stroke : drawing)
        for (std::size_t i = 1; i < stroke.size(); ++i) length += Distance(stroke[i - 1], stroke[i]);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    Resampled r = Resample(drawing, length);

    Vec2 low = r.points[0], high = r.points[0];
    for (const Vec2 p : r.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float width = high.x - low.x, height = high.y - low.y;
    const float size = std::max(width, height);
    if (!(size > 0)) return std::nullopt;
    Vec2 scale{1.0f / size, 1.0f / size};
    if (std::min(width, height) >= kLineLike * size) scale = {1.0f / width, 1.0f / height};
    Vec2 centre{};
    for (Vec2& p : r.points) {
        p = (p - low) * scale;
        centre = centre + p;
    }
    centre = centre * (1.0f / static_cast<float>(kN));
    for (Vec2& p : r.points) p = p - centre;
    Cloud cloud{};
    for (std::size_t i = 0; i < kN; ++i) {
        const Vec2 heading = Heading(r, i);
        cloud.x[i] = r.points[i].x;
        cloud.y[i] = r.points[i].y;
        cloud.turn[i] = Turn(r, i);
        cloud.headingX[i] = heading.x;
        cloud.headingY[i] = heading.y;
    }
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
    // A matched point is kept out by a distance no other can reach.
    std::array<float, kN> taken{};
    float sum = 0;
    for (std::size_t k = 0; k < kN; ++k) {
        const auto d = SquaredDistances(a, (start + k) % kN, b);
        std::size_t index = 0;
        float nearest = std::numeric_limits<float>::infinity();
        for (std::size_t j = 0; j < kN; ++j) {
            const float dj = d[j] + taken[j];
            if (dj < nearest) {
                nearest = dj;
                index = j;
            }
        }
        taken[index] = std::numeric_limits<float>::infinity();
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
        const auto d = SquaredDistances(a, i, b);
        out[i] = std::sqrt(*std::min_element(d.begin(), d.end()));
    }
    return out;
}

float LowerBound(const std::array<float, kN>& nearest, std::size_t start) {
    float sum = 0;
    for (std::size_t k = 0; k < kN; ++k) sum += Weight(k) * nearest[(start + k) % kN];
    return sum;
}

// About the square root of the cloud's size of starts: nearly as good as trying all, far cheaper.
const std::size_t kStartStep = static_cast<std::size_t>(std::sqrt(static_cast<double>(kN)));

// One pairing of a drawing with a sample: the bounds of its passes, which cost a fraction of the passes.
struct Candidate {
    std::array<float, kN> fromDrawing{}, fromSample{};
    float bound = 0;  // no pass of the pair sums less
    std::size_t sample = 0;
};

Candidate Bound(const Cloud& drawing, const Cloud& sample, std::size_t index) {
    Candidate c{Nearest(drawing, sample), Nearest(sample, drawing), 0, index};
    c.bound = std::numeric_limits<float>::infinity();
    for (std::size_t start = 0; start < kN; start += kStartStep)
        c.bound = std::min({c.bound, LowerBound(c.fromDrawing, start), LowerBound(c.fromSample, start)});
    return c;
}

// The least weighted sum over the passes tried, from several starts both ways round; at most `bound`.
float GreedyMatch(const Cloud& drawing, const Cloud& sample, const Candidate& c, float bound) {
    for (std::size_t start = 0; start < kN; start += kStartStep) {
        if (LowerBound(c.fromDrawing, start) < bound)
            bound = std::min(bound, CloudDistance(drawing, sample, start, bound));
        if (LowerBound(c.fromSample, start) < bound)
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

float GestureRecognizer::Distance(const GestureDrawing& a, const GestureDrawing& b) {
    const auto first = Normalise(a), second = Normalise(b);
    if (!first || !second) return std::numeric_limits<float>::infinity();
    const Candidate c = Bound(*first, *second, 0);
    return GreedyMatch(*first, *second, c, std::numeric_limits<float>::infinity()) / kWeights;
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
    // Samples in the order of their bounds: once a sample's bound reaches the nearest found, so do
    // the bounds of all after it, and most samples are never matched in full.
    std::vector<Candidate> candidates;
    candidates.reserve(_samples.size());
    for (std::size_t i = 0; i < _samples.size(); ++i)
        candidates.push_back(Bound(*cloud, _samples[i].cloud, i));
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.bound < b.bound; });
    float best = std::numeric_limits<float>::infinity();
    const Sample* nearest = nullptr;
    for (const Candidate& candidate : candidates) {
        if (candidate.bound >= best) break;
        const Sample& sample = _samples[candidate.sample];
        const float d = GreedyMatch(*cloud, sample.cloud, candidate, best);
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
