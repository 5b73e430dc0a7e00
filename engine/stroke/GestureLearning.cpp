#include "engine/stroke/GestureLearning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/stroke/GestureRecognizer.h"

namespace engine {

namespace {

// The drawings the recognizer can use and the distances between every two of them.
struct Distances {
    explicit Distances(const std::vector<GestureDrawing>& drawings)
        : n(drawings.size()), usable(n), between(n * n) {
        for (std::size_t i = 0; i < n; ++i) usable[i] = GestureRecognizer::CanUse(drawings[i]);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (usable[i] && usable[j])
                    between[i * n + j] = between[j * n + i] =
                        GestureRecognizer::Distance(drawings[i], drawings[j]);
    }
    float At(std::size_t i, std::size_t j) const { return between[i * n + j]; }

    std::size_t n;
    std::vector<bool> usable;
    std::vector<float> between;
};

// The drawing not taken yet that most shortens the other drawings' distances to their nearest sample;
// `d.n` when none is left.
std::size_t BestPick(const Distances& d, const std::vector<float>& nearest, const std::vector<bool>& taken) {
    float bestGain = -1;
    std::size_t best = d.n;
    for (std::size_t j = 0; j < d.n; ++j) {
        if (taken[j] || !d.usable[j]) continue;
        // What a drawing gains by covering itself is left out: one like no other gains nothing.
        float gain = 0;
        for (std::size_t i = 0; i < d.n; ++i)
            if (d.usable[i] && i != j) gain += std::max(0.0f, nearest[i] - d.At(i, j));
        if (gain > bestGain) {
            bestGain = gain;
            best = j;
        }
    }
    return best;
}

}  // namespace

std::vector<std::size_t> PickRepresentatives(const std::vector<GestureDrawing>& drawings,
                                             const std::vector<GestureDrawing>& kept, std::size_t count) {
    const Distances d(drawings);
    // Each drawing's distance to its nearest sample so far; one no sample reaches counts as far as the
    // recognizer's zero score, so covering it gains what covering any far drawing gains.
    std::vector<float> nearest(d.n, GestureRecognizer::ZeroScoreDistance);
    for (std::size_t i = 0; i < d.n; ++i)
        for (const GestureDrawing& sample : kept)
            if (d.usable[i])
                nearest[i] = std::min(nearest[i], GestureRecognizer::Distance(drawings[i], sample));

    std::vector<std::size_t> picked;
    std::vector<bool> taken(d.n, false);
    while (picked.size() < count) {
        const std::size_t best = BestPick(d, nearest, taken);
        if (best == d.n) break;
        taken[best] = true;
        picked.push_back(best);
        for (std::size_t i = 0; i < d.n; ++i) nearest[i] = std::min(nearest[i], d.At(i, best));
    }
    return picked;
}

}  // namespace engine
