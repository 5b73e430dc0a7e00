/*
 * Checks the easing curves as plain functions from progress to eased progress: known points, exact
 * ends, no backward movement, and errors for input that has no answer.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Kept by hand: a curve missing here is not covered by the test of ends and direction.
constexpr Ease kAllEases[] = {Ease::Linear,    Ease::OutQuad,  Ease::InQuad,
                              Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine};

TEST(EaseTest, CurvesPassThroughKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25 is 2 *
    // 0.0625 = 0.125, and InOutSine at 0.25 is (1 - cos(pi / 4)) / 2.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.14644661f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

TEST(EaseTest, EndsAreExactClampedAndCurvesNeverTurnBack) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Compared exactly, because a tween has to land on its end value without rounding error.
        EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(ease, 3.f), 1.f);
        float previous = 0.f;
        for (int i = 1; i <= 100; ++i) {
            const float t = static_cast<float>(i) / 100.f;
            const float now = Evaluate(ease, t);
            EXPECT_GE(now, previous) << "at " << t;
            previous = now;
        }
    }
}

TEST(EaseTest, RejectsNaNAndUnknownCurves) {
    EXPECT_THROW(Evaluate(Ease::Linear, std::numeric_limits<float>::quiet_NaN()), std::runtime_error);
    try {
        // 42 is no listed curve; the message must carry the number.
        Evaluate(static_cast<Ease>(42), 0.5f);
        FAIL() << "no error for an unknown Ease";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("42"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace engine
