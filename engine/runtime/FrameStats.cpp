/*
 * Sums up frame lengths as they come, keeping totals and counts but not the single frames, so a
 * long run needs no more memory.
 */
#include "engine/runtime/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameStats::Add(double frameSeconds) {
    ++_frames;
    _seconds += frameSeconds;
    _worst = std::max(_worst, frameSeconds);
    // 20 ms is over the 16.7 ms budget only; 30 ms also passes 25 ms and counts in both.
    if (frameSeconds > kBudgetSeconds) ++_overBudget;
    if (frameSeconds > 1.5 * kBudgetSeconds) ++_missed;
}

double FrameStats::FramesPerSecond() const {
    // Before any time has been added the rate is 0.
    return _seconds > 0 ? static_cast<double>(_frames) / _seconds : 0;
}

std::string FrameStats::Describe() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%lld frames in %.2f s: %.1f frames a second, worst %.1f ms, %lld over %.1f ms, %lld over "
                  "%.1f ms",
                  static_cast<long long>(_frames), _seconds, FramesPerSecond(), _worst * 1000,
                  static_cast<long long>(_overBudget), kBudgetSeconds * 1000, static_cast<long long>(_missed),
                  1.5 * kBudgetSeconds * 1000);
    return text;
}

}  // namespace engine
