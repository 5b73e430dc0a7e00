/*
 * Runs tweens on UI objects through whole engine frames and checks their end values, their
 * completion callbacks and that they stop when the target is destroyed. Time advances only through
 * Frames, in steps of 1/60 s, so durations translate directly into frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

class UiTweens : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    Engine engine{engine::test::QuietConfig()};
    Scene& scene = engine::test::LoadEmptyScene(engine);
};

TEST_F(UiTweens, AlphaFadeEndsExactlyAfterItsDurationOfGameTime) {
    auto& group = scene.CreateObject("Overlay").AddComponent<CanvasGroup>();
    bool done = false;
    TweenAlpha(group, 0, 0.5f).OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(group.alpha, 1);
    // 29 frames are about 0.483 s, just short of the 0.5 s duration.
    Frames(29);
    EXPECT_FALSE(done);
    EXPECT_GT(group.alpha, 0);
    Frames(1);  // 30 frames of 1/60 s
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(UiTweens, FillSizeAndScaleReachTheirEnds) {
    auto& object = scene.CreateObject("Bar");
    auto& image = object.AddComponent<Image>();
    image.SetFillAmount(0);
    object.Rect().SetSize({100, 10});
    TweenFillAmount(image, 1, 0.25f).SetEase(Ease::Linear);
    TweenSize(object, {200, 20}, 0.25f);
    TweenScale(object, {1.2f, 1.2f, 1}, 0.25f);
    // 15 frames of 1/60 s make up the 0.25 s that all three tweens last.
    Frames(15);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    EXPECT_FLOAT_EQ(object.Rect().Size().x, 200);
    EXPECT_FLOAT_EQ(object.Rect().localScale.x, 1.2f);
}

TEST_F(UiTweens, TweensDieWithTheirTarget) {
    auto& object = scene.CreateObject("Pulse");
    bool completed = false;
    // Loops without end, so only the destruction of its target can bring the running count to
    // zero.
    TweenScale(object, {2, 2, 1}, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Frames(3);
    EXPECT_EQ(engine.Tweens().RunningCount(), 1u);
    engine.Destroy(object);
    Frames(2);
    EXPECT_EQ(engine.Tweens().RunningCount(), 0u);
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace engine
