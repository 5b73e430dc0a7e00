/*
 * Checks the one-line summary FrameStats builds from the added frame times, for a mixed run and
 * for an empty one.
 */
#include <gtest/gtest.h>

#include "engine/runtime/FrameStats.h"

namespace engine {
namespace {

TEST(FrameStats, DescribesRateWorstFrameAndFramesOverEachBudget) {
    FrameStats stats;
    // The times sum to 1.6228 s, and 100 / 1.6228 gives the 61.6 frames a second.
    for (int i = 0; i < 97; ++i) stats.Add(0.016);
    stats.Add(0.0168);  // just over one refresh
    stats.Add(0.020);
    stats.Add(0.034);  // a whole refresh missed
    EXPECT_EQ(stats.Describe(),
              "100 frames in 1.62 s: 61.6 frames a second, worst 34.0 ms, 3 over 16.7 ms, 1 over 25.0 ms");
}

TEST(FrameStats, DescribesARunWithoutFrames) {
    // With no time added the rate must come out as 0.0, not as zero divided by zero.
    EXPECT_EQ(FrameStats().Describe(),
              "0 frames in 0.00 s: 0.0 frames a second, worst 0.0 ms, 0 over 16.7 ms, 0 over 25.0 ms");
}

}  // namespace
}  // namespace engine
