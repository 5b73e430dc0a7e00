/*
 * Checks that a recognizer built from a set of patterns names the right one for a drawing and
 * scores it sensibly. Small generators build shapes as lists of strokes in roughly unit
 * coordinates, and the same shapes serve both as patterns and, after being moved, reversed or
 * resampled, as input. Further tests feed in shapes that should match nothing, clean drawings
 * against the pattern file in the content folder, and a broken pattern set that the constructor
 * must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/GestureRecognizer.h"

namespace engine {
namespace {

// Points along straight lines through the corners, `per` points a line.
std::vector<Vec2> Lines(std::vector<Vec2> corners, int per = 12) {
    // The first corner goes in once and each leg adds its points from s = 1, so shared corners are
    // not doubled: three corners at 12 a line give 1 + 2 * 12 = 25 points. The corner list must
    // not be empty.
    std::vector<Vec2> out{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i)
        for (int s = 1; s <= per; ++s)
            out.push_back(corners[i - 1] +
                          (corners[i] - corners[i - 1]) * (static_cast<float>(s) / static_cast<float>(per)));
    return out;
}

// The loop includes i == points, so the last point lies back on the first and the outline closes:
// 48 steps give 49 points. A different start moves only where the pen sets down.
std::vector<Vec2> Circle(int points = 48, float start = 0) {
    std::vector<Vec2> out;
    for (int i = 0; i <= points; ++i) {
        const float a =
            start + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({std::cos(a), std::sin(a)});
    }
    return out;
}

GestureDrawing Check() {
    return {Lines({{0, 0.5f}, {0.35f, 1}, {1, 0}})};
}
GestureDrawing Triangle() {
    return {Lines({{0.5f, 0}, {1, 0.9f}, {0, 0.9f}, {0.5f, 0}})};
}
GestureDrawing Zigzag() {
    return {Lines({{0, 0}, {0.25f, 0.6f}, {0.5f, 0}, {0.75f, 0.6f}, {1, 0}})};
}
// A cross of two strokes.
GestureDrawing Cross() {
    return {Lines({{0, 0}, {1, 1}}), Lines({{1, 0}, {0, 1}})};
}

GesturePatterns Fixture() {
    // Order matters to the last test, which reaches the triangle by its index 2.
    return {{{"circle", {{Circle()}}},
             {"check", {Check()}},
             {"triangle", {Triangle()}},
             {"zigzag", {Zigzag()}},
             {"cross", {Cross()}}}};
}

// Takes the drawing by value, so the caller's copy stays as it was. Scaling comes before the
// shift: (1, 0) scaled by 400 and shifted by (300, 900) lands on (700, 900).
GestureDrawing Transformed(GestureDrawing drawing, Vec2 scale, Vec2 shift) {
    for (auto& stroke : drawing)
        for (Vec2& p : stroke) p = p * scale + shift;
    return drawing;
}

TEST(GestureRecognizer, AnswersTheSameWhereverHoweverLargeAndInWhateverOrderADrawingIsMade) {
    const GestureRecognizer recognizer(Fixture());
    // The circle starts one radian further round than its pattern, so it is not a point for point
    // copy; the other four are the same as their samples.
    const std::vector<std::pair<std::string, GestureDrawing>> drawings = {
        {"circle", {Circle(48, 1.0f)}}, {"check", Check()}, {"triangle", Triangle()},
        {"zigzag", Zigzag()},           {"cross", Cross()},
    };
    for (const auto& [id, drawing] : drawings) {
        SCOPED_TRACE(id);
        EXPECT_EQ(recognizer.Best(drawing).patternId, id);
        // The score of the untouched drawing is the reference that the moved and reversed versions
        // are held to.
        const float score = recognizer.Best(drawing).score;
        EXPECT_GT(score, 0.9f);

        // Moved and enlarged, as on the 1080 x 1920 canvas.
        const auto moved = Transformed(drawing, {400, 400}, {300, 900});
        EXPECT_EQ(recognizer.Best(moved).patternId, id);
        EXPECT_NEAR(recognizer.Best(moved).score, score, 0.02f);

        // Every stroke drawn the other way, and the strokes in the other order.
        GestureDrawing reversed = moved;
        for (auto& stroke : reversed) std::reverse(stroke.begin(), stroke.end());
        // Reversing the outer list matters only for the cross, the one drawing with two strokes.
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(recognizer.Best(reversed).patternId, id);
        EXPECT_NEAR(recognizer.Best(reversed).score, score, 0.05f);

        // Drawn slowly (four times the points) and with a small wobble.
        GestureDrawing wobbly;
        for (const auto& stroke : moved) {
            std::vector<Vec2> points;
            for (std::size_t i = 1; i < stroke.size(); ++i)
                for (int s = 0; s < 4; ++s) {
                    // Each line gives its start and three points between; the end comes from the
                    // push after the loop. A stroke of 25 points becomes 24 * 4 + 1 = 97.
                    const Vec2 p = stroke[i - 1] + (stroke[i] - stroke[i - 1]) * (static_cast<float>(s) / 4);
                    // The running point count is the phase of the sine, so neighbouring points
                    // shift by different amounts, at most 6 units sideways.
                    points.push_back(p + Vec2{std::sin(static_cast<float>(points.size())) * 6, 0});
                }
            points.push_back(stroke.back());
            wobbly.push_back(points);
        }
        EXPECT_EQ(recognizer.Best(wobbly).patternId, id);
        // Wobble may cost score, so the bar is the default threshold and not closeness to the
        // clean score.
        EXPECT_GT(recognizer.Best(wobbly).score, GestureRecognizer::DefaultThreshold);
    }
}

TEST(GestureRecognizer, ADrawingLikeNoPatternScoresLowAndOneWithoutExtentMatchesNothing) {
    const GestureRecognizer recognizer(Fixture());
    // A spiral is no pattern.
    std::vector<Vec2> spiral;
    // The radius grows with the angle: the last point is at 23.7 radians, almost four turns, and
    // 237 units out.
    for (int i = 0; i < 80; ++i) {
        const float a = static_cast<float>(i) * 0.3f;
        spiral.push_back(Vec2{std::cos(a), std::sin(a)} * (a * 10));
    }
    EXPECT_LT(recognizer.Best({spiral}).score, GestureRecognizer::DefaultThreshold);

    // No stroke, a single point, and two points on the same spot: none of them has a width or
    // height to compare by.
    for (const GestureDrawing& nothing :
         {GestureDrawing{}, GestureDrawing{{{5, 5}}}, GestureDrawing{{{5, 5}, {5, 5}}}}) {
        const auto match = recognizer.Best(nothing);
        EXPECT_TRUE(match.patternId.empty());
        EXPECT_EQ(match.score, 0);
    }
}

TEST(GestureRecognizer, TheShippedPatternsKnowCleanDrawingsOfTheirShapes) {
    const GesturePatterns shipped = GesturePatterns::Load(std::filesystem::path(REELPLAY_SOURCE_DIR) /
                                                          "content" / GesturePatterns::DefaultFile);
    for (const char* id : {"circle", "check", "zigzag", "triangle", "heart", "star"}) {
        const GesturePattern* pattern = shipped.Find(id);
        ASSERT_NE(pattern, nullptr) << id;
        EXPECT_GE(pattern->samples.size(), 5u) << id;
    }
    const GestureRecognizer recognizer(shipped);
    std::vector<Vec2> star;
    // (2 * k) % 5 visits 0, 2, 4, 1, 3, 0, so each line skips a tip and the sixth point closes the
    // star.
    for (int k = 0; k <= 5; ++k) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>((2 * k) % 5) / 5;
        star.push_back({std::sin(a), -std::cos(a)});
    }
    std::vector<Vec2> heart;
    // At t = 0 the curve is at (0, -5), the notch, and at half way it is at (0, 17), the point of
    // the heart.
    for (int i = 0; i <= 60; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 60;
        heart.push_back({16 * std::pow(std::sin(t), 3.0f),
                         -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t))});
    }
    const std::vector<std::pair<std::string, GestureDrawing>> drawings = {
        {"circle", {Circle(40, 2.0f)}},
        {"heart", {heart}},
        {"check", Transformed(Check(), {300, 300}, {100, 100})},
        {"zigzag", Transformed(Zigzag(), {500, 300}, {0, 0})},
        {"triangle", Transformed(Triangle(), {300, 300}, {0, 0})},
        {"star", {Lines(star)}},
    };
    for (const auto& [id, drawing] : drawings) {
        const auto match = recognizer.Best(drawing);
        EXPECT_EQ(match.patternId, id);
        EXPECT_GE(match.score, GestureRecognizer::DefaultThreshold) << id;
    }
}

TEST(GestureRecognizer, RefusesPatternsThatAreNotFitNamingThePointer) {
    GesturePatterns patterns = Fixture();
    // Empties the triangle's only stroke, which gives the /patterns/2/samples/0/0 in the expected
    // message.
    patterns.patterns[2].samples[0][0].clear();
    try {
        // The patterns are checked on construction, so no drawing is needed to get the error.
        const GestureRecognizer recognizer(patterns);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "gesture patterns: /patterns/2/samples/0/0: a stroke needs at least one point");
    }
}

}  // namespace
}  // namespace engine
