#include "TweenFixture.h"

#include <vector>

namespace engine {
namespace {

using TweenTimingTest = TweenFixture;

TEST_F(TweenTimingTest, InfiniteYoyoGoesThereAndBackForever) {
    Tween tween = Make(10, 0.5f, Ease::OutQuad);
    tween.SetLoops(-1, LoopType::Yoyo);
    manager.Update(0.5f);
    EXPECT_EQ(value, 10.f);
    manager.Update(0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);  // the way back plays the curve in reverse
    manager.Update(0.25f);
    EXPECT_EQ(value, 0.f);
    manager.Update(0.5f);
    EXPECT_EQ(value, 10.f);
    for (int i = 0; i < 1000; ++i) manager.Update(0.1f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(tween.Elapsed(), 101.5f, 1e-3f);
}

TEST_F(TweenTimingTest, RestartLoopsShowEachLegsEndThenStartOver) {
    Tween tween = Make(10, 1);
    tween.SetLoops(3, LoopType::Restart);
    manager.Update(1);
    EXPECT_EQ(value, 10.f);
    manager.Update(0.25f);
    EXPECT_EQ(value, 2.5f);
    manager.Update(1.25f);
    EXPECT_EQ(value, 5.f);
    EXPECT_EQ(completions, 0);
    manager.Update(0.5f);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTimingTest, LargeStepsCarryIntoTheFollowingLegs) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> steps;
        float expected;
        bool completes;
    };
    const Case cases[] = {
        {LoopType::Yoyo, -1, {2.25f}, 2.5f, false},
        {LoopType::Yoyo, -1, {3.25f}, 7.5f, false},
        {LoopType::Yoyo, -1, {0.75f, 0.75f}, 5.f, false},
        {LoopType::Yoyo, -1, {1000000.25f}, 2.5f, false},
        {LoopType::Restart, -1, {5.25f}, 2.5f, false},
        {LoopType::Restart, -1, std::vector<float>(60, 1 / 60.f), 10.f, false},  // sums to just over 1
        {LoopType::Restart, 2, {1.5f}, 5.f, false},
        {LoopType::Restart, 4, {3.f}, 10.f, false},
        {LoopType::Yoyo, 3, {100.f}, 10.f, true},
        {LoopType::Yoyo, 2, {0.5f, 100.f}, 0.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " first step " << c.steps.front());
        value = 0;
        completions = 0;
        Tween tween = Make(10, 1);
        tween.SetLoops(c.loops, c.type);
        for (float step : c.steps) manager.Update(step);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        EXPECT_EQ(tween.IsActive(), !c.completes);
        tween.Kill();
    }
}

TEST_F(TweenTimingTest, ZeroDurationCompletesOnTheNextUpdate) {
    Make(10, 0);
    Tween yoyo = manager.Custom(0, [this](float eased) { value = eased * 100; });
    yoyo.SetLoops(2, LoopType::Yoyo);
    EXPECT_EQ(manager.RunningCount(), 2u);
    manager.Update(0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 0.f);  // the yoyo, updated last, ends back at its start
    EXPECT_EQ(manager.RunningCount(), 0u);

    Make(7, 0);
    manager.Update(0.016f);
    EXPECT_EQ(value, 7.f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTimingTest, DelayHoldsTheValueThenPlaysTheRest) {
    value = 1;
    Tween tween = Make(11, 1);
    tween.SetDelay(0.5f);
    manager.Update(0.25f);
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(tween.Elapsed(), 0.f);
    manager.Update(0.5f);
    EXPECT_EQ(value, 3.5f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
}

TEST_F(TweenTimingTest, TweensMadeDuringAnUpdateStartWithTheNextOne) {
    float second = 0;
    int secondSets = 0;
    Tween follow;
    Make(10, 1).OnComplete([&] {
        ++completions;
        follow = manager
                     .To([&] { return second; },
                         [&](float v) {
                             second = v;
                             ++secondSets;
                         },
                         20.f, 1.f)
                     .SetEase(Ease::Linear);
    });
    // A setter may make tweens as well; the running setter must not be moved while it does.
    std::vector<Tween> spawned;
    manager.Custom(0, [&spawned, &manager = manager](float) {
        for (int i = 0; i < 8; ++i) spawned.push_back(manager.Custom(1, [](float) {}));
    });
    manager.Update(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(follow.IsActive());
    EXPECT_EQ(secondSets, 0);
    EXPECT_EQ(spawned.size(), 8u);
    EXPECT_EQ(manager.RunningCount(), 9u);
    for (Tween& tween : spawned) tween.Kill();
    manager.Update(0.5f);
    EXPECT_EQ(second, 10.f);
    manager.Update(0.5f);
    EXPECT_EQ(second, 20.f);
    EXPECT_FALSE(follow.IsActive());
}

TEST_F(TweenTimingTest, CallbacksMayKillTweensMidUpdate) {
    float later = 0;
    Tween victim;
    // Kills its own tween from the setter on the frame it finishes: no completion.
    Tween own;
    own = manager.Custom(1, [&](float eased) {
        value = eased;
        if (eased >= 1.f) own.Kill();
    });
    own.OnComplete([&] { ++completions; });
    // Kills the tween after it in the same Update before that one is stepped.
    manager.Custom(0.5f, [](float) {}).OnComplete([&] { victim.Kill(); });
    victim = manager.To([&] { return later; }, [&](float v) { later = v; }, 1.f, 2.f);

    manager.Update(0.5f);
    EXPECT_EQ(later, 0.f);
    EXPECT_FALSE(victim.IsActive());
    manager.Update(0.5f);
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(own.IsActive());
    EXPECT_EQ(completions, 0);

    // KillAll from a callback also stops tweens made earlier in the same callback, not later ones.
    Tween kept;
    manager.Custom(0, [](float) {}).OnComplete([&] {
        Tween dropped = manager.Custom(1, [](float) {});
        manager.KillAll();
        kept = manager.Custom(1, [](float) {});
        EXPECT_FALSE(dropped.IsActive());
    });
    Make(1, 1);
    manager.Update(0.1f);
    EXPECT_EQ(manager.RunningCount(), 1u);
    EXPECT_TRUE(kept.IsActive());

    // Updating from a callback is refused.
    manager.Custom(0, [&](float) { manager.Update(0.1f); });
    EXPECT_THROW(manager.Update(0.1f), std::runtime_error);
}

TEST_F(TweenTimingTest, TweenMadeInAFrameEndsExactlyItsDurationLater) {
    // Frame 1 at time 0: made between BeginFrame and Update, so that Update only shows the start.
    value = 4;
    manager.BeginFrame();
    Tween tween = Make(12, 1);
    manager.Update(0.25f);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(value, 4.f);
    EXPECT_EQ(tween.Elapsed(), 0.f);

    // A tween made after frame 1's Update belongs to frame 1 too and moves by frame 2's dt.
    float other = 0;
    manager.To([&] { return other; }, [&](float v) { other = v; }, 1.f, 0.5f).SetEase(Ease::Linear);
    for (int frame = 2; frame <= 4; ++frame) {
        manager.BeginFrame();
        manager.Update(0.25f);
    }
    EXPECT_EQ(other, 1.f);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(completions, 0);
    manager.BeginFrame();
    manager.Update(0.25f);  // frame 5, time 1.0
    EXPECT_EQ(value, 12.f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine
