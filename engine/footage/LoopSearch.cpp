/*
 * Compares thumbnails to find where a clip can wrap or be entered with the least visible jump.
 * FindLoop tries the pairs of start and end that are far enough apart and rates each with
 * WrapScore, while FindEntry looks for the one picture nearest a target. TypicalStep measures the
 * clip's ordinary motion, in the same grey levels as the differences in the other results. The
 * pictures must be in time order, since FindLoop stops early on that basis.
 */
#include "engine/footage/LoopSearch.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// The wrap from picture end - 1 to `start`, judged on the pictures at it and a neighbour either side.
double WrapScore(const std::vector<Thumbnail>& pictures, int start, int end) {
    // `start` is shown where `end` would have come, so those two should look alike, and so should
    // their neighbours. With differences 4, 1 and 2 the score is (4 + 2 * 1 + 2) / 4 = 2.
    double total = 0;
    int counted = 0;
    for (int offset = -1; offset <= 1; ++offset) {
        const int a = start + offset;
        const int b = end + offset;
        // Neighbours beyond the clip are left out of sum and weight alike. The middle pair always
        // exists, so `counted` is at least 2.
        if (a < 0 || b >= static_cast<int>(pictures.size())) continue;
        // The wrap itself counts double: it is the jump a viewer sees.
        const int weight = offset == 0 ? 2 : 1;
        total +=
            weight * Difference(pictures[static_cast<std::size_t>(a)], pictures[static_cast<std::size_t>(b)]);
        counted += weight;
    }
    return total / counted;
}

}  // namespace

std::optional<LoopChoice> FindLoop(const std::vector<Thumbnail>& pictures, double minSeconds) {
    const int count = static_cast<int>(pictures.size());
    std::optional<LoopChoice> best;
    double bestScore = 0;
    constexpr double kTie = 1e-9;
    for (int start = 0; start < count; ++start) {
        const double earliestEnd = pictures[static_cast<std::size_t>(start)].seconds + minSeconds - 1e-6;
        // Going down from the last picture meets the longest loops first, and the first end that
        // is too early rules out the rest. The work grows with the square of the count: 900
        // pictures make up to 404550 pairs.
        for (int end = count - 1; end > start; --end) {
            if (pictures[static_cast<std::size_t>(end)].seconds < earliestEnd) break;
            const double score = WrapScore(pictures, start, end);
            const bool longer = best && end - start > best->end - best->start;
            // Scores within kTie count as equal and the longer loop wins, so a still clip loops
            // over its whole length.
            if (!best || score < bestScore - kTie || (score <= bestScore + kTie && longer)) {
                bestScore = score;
                best = LoopChoice{start, end, pictures[static_cast<std::size_t>(start)].seconds,
                                  pictures[static_cast<std::size_t>(end)].seconds,
                                  Difference(pictures[static_cast<std::size_t>(start)],
                                             pictures[static_cast<std::size_t>(end)])};
            }
        }
    }
    return best;
}

double TypicalStep(const std::vector<Thumbnail>& pictures) {
    if (pictures.size() < 2) return 0;
    std::vector<double> steps;
    steps.reserve(pictures.size() - 1);
    for (std::size_t i = 1; i < pictures.size(); ++i)
        steps.push_back(Difference(pictures[i - 1], pictures[i]));
    // The median keeps a single cut from swaying the result: steps 1, 9, 2, 3 give 3, the upper of
    // the middle two.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

std::optional<EntryChoice> FindEntry(const std::vector<Thumbnail>& clip, const Thumbnail& target,
                                     double earliestSeconds) {
    std::optional<EntryChoice> best;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        if (clip[i].seconds < earliestSeconds - 1e-6) continue;
        const double difference = Difference(clip[i], target);
        // Strictly less, so among equal matches the earliest is kept.
        if (!best || difference < best->difference)
            best = EntryChoice{static_cast<int>(i), clip[i].seconds, difference};
    }
    return best;
}

}  // namespace engine
