#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/stroke/GestureDrawings.h"
#include "engine/stroke/GestureLearning.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/GestureRecognizer.h"

namespace engine {
namespace {

GestureDrawing Circle(float wobble, float start) {
    std::vector<Vec2> points;
    for (int i = 0; i <= 40; ++i) {
        const float a = start + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 40;
        const float r = 100 + wobble * std::sin(static_cast<float>(i) * 1.7f);
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return {points};
}

GestureDrawing Square(float lean) {
    std::vector<Vec2> points;
    const Vec2 corners[] = {{0, 0}, {100, lean}, {100 - lean, 100}, {0, 100}, {0, 0}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 10; ++s)
            points.push_back(corners[c] + (corners[c + 1] - corners[c]) * (static_cast<float>(s) / 10));
    points.push_back(corners[4]);
    return {points};
}

// Six circles, three squares (another way of drawing the same "shape") and a lone zigzag (a slip).
std::vector<GestureDrawing> Drawings() {
    std::vector<GestureDrawing> out;
    out.reserve(10);
    for (int i = 0; i < 6; ++i) out.push_back(Circle(static_cast<float>(i), 0.5f * static_cast<float>(i)));
    for (int i = 0; i < 3; ++i) out.push_back(Square(static_cast<float>(i) * 3));
    out.push_back({{{0, 0}, {30, 100}, {60, 0}, {90, 100}, {120, 0}}});
    return out;
}

TEST(PickRepresentatives, PicksTheCommonWayFirstThenTheWaysNothingCoversAndTheSlipLast) {
    const auto drawings = Drawings();
    const auto picked = PickRepresentatives(drawings, {}, 2);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_LT(picked[0], 6u) << "a circle first";
    EXPECT_GE(picked[1], 6u) << "then a square";
    EXPECT_LT(picked[1], 9u);

    // What the pattern has already is covered: a kept circle makes a square the first pick.
    const auto beside = PickRepresentatives(drawings, {Circle(0, 0)}, 1);
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_GE(beside[0], 6u);

    const auto all = PickRepresentatives(drawings, {}, 50);
    EXPECT_EQ(all.size(), drawings.size());
    EXPECT_EQ(all.back(), 9u) << "the slip last";
    EXPECT_EQ(std::set<std::size_t>(all.begin(), all.end()).size(), drawings.size());

    // A drawing the recognizer cannot use is never picked.
    const auto unusable = PickRepresentatives({{{{5, 5}, {5, 5}}}, Circle(0, 0)}, {}, 5);
    EXPECT_EQ(unusable, std::vector<std::size_t>{1});
}

const std::set<std::string> kOthers = {"rectangle",        "x",
                                       "pigtail",          "question_mark",
                                       "left_sq_bracket",  "right_sq_bracket",
                                       "left_curly_brace", "right_curly_brace"};

// People's drawings the recognizer has never seen: the shipped patterns without their human samples,
// and samples picked from three people's drawings, answer the fourth's, held to the game's goals. The one
// held out is person 2, whose stars are least like the others' (a matcher of positions alone recognises
// 115 of the 120).
TEST(PickRepresentatives, PatternsLearnedFromThreePeopleRecogniseTheFourth) {
    const std::filesystem::path source(REELPLAY_SOURCE_DIR);
    std::vector<std::string> warnings;
    const auto human =
        GestureDrawings::Load(source / "tests/data/gestures/human-unistrokes-s01-s04.json.gz", warnings)
            .drawings;
    ASSERT_EQ(human.size(), 1920u);
    EXPECT_TRUE(warnings.empty());
    GesturePatterns patterns = GesturePatterns::Load(source / "content" / GesturePatterns::DefaultFile);
    for (auto& pattern : patterns.patterns) {
        std::erase_if(pattern.samples, [&](const GestureDrawing& sample) {
            return std::any_of(human.begin(), human.end(),
                               [&](const LabelledDrawing& d) { return d.strokes == sample; });
        });
        std::vector<GestureDrawing> train;
        for (const LabelledDrawing& d : human)
            if (d.label == pattern.id && d.subject != "2") train.push_back(d.strokes);
        for (const std::size_t i : PickRepresentatives(train, pattern.samples, 9))
            pattern.samples.push_back(train[i]);
    }
    const GestureRecognizer recognizer(patterns);
    int drawn = 0, recognised = 0, wrong = 0, others = 0, accepted = 0;
    for (const LabelledDrawing& d : human) {
        if (d.subject != "2") continue;
        const bool pattern = patterns.Find(d.label) != nullptr;
        if (!pattern && !kOthers.contains(d.label)) continue;
        const auto match = recognizer.Best(d.strokes);
        const bool yes = match.score >= GestureRecognizer::DefaultThreshold;
        if (pattern) {
            ++drawn;
            recognised += yes && match.patternId == d.label;
            wrong += yes && match.patternId != d.label;
        } else {
            ++others;
            accepted += yes;
        }
    }
    EXPECT_EQ(drawn, 120);
    EXPECT_GE(recognised * 100, drawn * 98) << recognised << " of " << drawn;
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(accepted * 100, others * 5) << accepted << " of " << others;
}

}  // namespace
}  // namespace engine
