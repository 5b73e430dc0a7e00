/*
 * Checks tweens from creation to their end by stepping a manager with chosen frame times. The
 * manager reads the start value through a getter and writes through a setter on each update, while
 * the returned handles configure or kill a tween and stay usable after it is gone. The tests cover
 * exact end values, the ways of killing, lifetimes and targets, refused arguments, and callbacks
 * that throw or destroy the manager.
 */
#include "TweenFixture.h"

#include "engine/math/Vec.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using TweenTest = TweenFixture;

TEST_F(TweenTest, FollowsTheEaseFromTheValueReadAtCreation) {
    value = 2;
    Tween linear = Make(10, 0.5f);
    value = 100;  // the start was read when the tween was made
    manager.Update(0.25f);
    // Half way from 2 to 10. Had the start been read at the first update, it would have come from
    // 100.
    EXPECT_EQ(value, 6.f);
    EXPECT_FLOAT_EQ(linear.Elapsed(), 0.25f);

    float other = 0;
    manager.To([&] { return other; }, [&](float v) { other = v; }, 10.f, 0.5f);  // OutQuad by default
    manager.Update(0.25f);
    // OutQuad is at 0.75 half way through, hence 7.5 of 10.
    EXPECT_FLOAT_EQ(other, 7.5f);
}

TEST_F(TweenTest, EndsOnExactlyTheEndValueAndCompletesOnceOnTheExpectedFrame) {
    struct Case {
        float start, end, dt, duration;
        int frames;
    };
    // Float frame times rarely sum to the duration exactly; the tween must still end on the last frame.
    const Case cases[] = {
        {0.1f, 0.7f, 0.1f, 0.3f, 3},
        {0, 1, 1 / 60.f, 0.5f, 30},
        {-3, 7.3f, 0.02f, 1, 50},
        {5, -1.1f, 1 / 30.f, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        TweenManager local;
        float v = c.start;
        int done = 0;
        Tween tween = local.To([&] { return v; }, [&](float x) { v = x; }, c.end, c.duration);
        tween.SetEase(Ease::InOutSine).OnComplete([&] { ++done; });
        // Stops one frame short, so the checks that follow also catch a tween that ends too early.
        // With 0.1 second frames and a duration of 0.3, two frames run here and the third must
        // finish.
        for (int frame = 1; frame < c.frames; ++frame) local.Update(c.dt);
        EXPECT_NE(v, c.end);
        EXPECT_TRUE(tween.IsActive());
        local.Update(c.dt);
        EXPECT_EQ(v, c.end);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(local.RunningCount(), 0u);
        // A marker value: any further setter call would overwrite it.
        v = 123;
        local.Update(c.dt);
        EXPECT_EQ(v, 123.f);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsTheCallback) {
    Tween tween = Make(10, 1);
    manager.Update(0.5f);
    tween.Kill();
    EXPECT_EQ(value, 5.f);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);  // already dead: nothing happens
    manager.Update(1);
    EXPECT_EQ(value, 5.f);
    // The one setter call is from the update; neither kill wrote the value.
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(manager.RunningCount(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToWhereTheLastLegEnds) {
    struct Case {
        int loops;
        LoopType type;
        float expected;
    };
    // Two yoyo legs go 0 to 10 and back, so they end at 0; three end at 10. Endless loops have no
    // last leg, and 10 is expected for them too.
    const Case cases[] = {{1, LoopType::Restart, 10},
                          {2, LoopType::Yoyo, 0},
                          {3, LoopType::Yoyo, 10},
                          {-1, LoopType::Yoyo, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        // Reset before Make, which reads the start value when the tween is created.
        value = 0;
        completions = 0;
        Tween tween = Make(10, 1);
        tween.SetLoops(c.loops, c.type);
        manager.Update(0.3f);
        tween.Kill(true);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(completions, 1);
        manager.Update(1);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, ExpiredLifetimeDropsTheTweenWithoutTouchingIt) {
    auto owner = std::make_shared<int>(0);
    Tween tween = Make(10, 1);
    tween.SetTarget(owner, owner.get());
    manager.Update(0.5f);
    EXPECT_EQ(sets, 1);

    // The address is kept only as a key for KillTarget and is not dereferenced after the owner is
    // gone.
    const void* id = owner.get();
    owner.reset();
    // Even when asked to complete, a tween with an expired lifetime is not counted, not written
    // and not completed, since its setter may refer to what has been destroyed.
    EXPECT_EQ(manager.KillTarget(id, true), 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(manager.RunningCount(), 0u);
    tween.Kill(true);
    manager.Update(1);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, 5.f);

    // An empty lifetime is no lifetime: the tween carries only an id.
    int tag = 0;
    Make(20, 1).SetTarget({}, &tag);
    manager.Update(1);
    EXPECT_EQ(value, 20.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillTargetKillsOnlyThatTargetsTweens) {
    int a = 0, b = 0;
    float va = 0, vb = 0, vFree = 0;
    int doneB = 0;
    // The lambdas refer to the caller's float through v, so each tween drives the variable passed
    // in.
    auto tweenOf = [&](float& v) {
        return manager.To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f);
    };
    tweenOf(va).SetEase(Ease::Linear).SetTarget({}, &a);
    tweenOf(va).SetEase(Ease::Linear).SetTarget({}, &a);
    tweenOf(vb).SetEase(Ease::Linear).SetTarget({}, &b).OnComplete([&] { ++doneB; });
    Tween free = tweenOf(vFree).SetEase(Ease::Linear);
    manager.Update(0.5f);

    EXPECT_EQ(manager.KillTarget(&a), 2);
    EXPECT_EQ(manager.KillTarget(&a), 0);
    // A null target matches nothing, not even the tween that was given no target.
    EXPECT_EQ(manager.KillTarget(nullptr), 0);
    EXPECT_EQ(manager.RunningCount(), 2u);
    EXPECT_EQ(manager.KillTarget(&b, true), 1);
    EXPECT_EQ(vb, 10.f);
    EXPECT_EQ(doneB, 1);

    manager.Update(0.25f);
    // Still 5 from the first update, so both tweens on this target have stopped.
    EXPECT_EQ(va, 5.f);
    EXPECT_EQ(vFree, 7.5f);
    EXPECT_TRUE(free.IsActive());
    manager.KillAll();
    EXPECT_EQ(manager.RunningCount(), 0u);
    EXPECT_FALSE(free.IsActive());
}

TEST(TweenValueTest, MovesVectorsComponentWise) {
    TweenManager manager;
    Vec3 position{1, -2, 3};
    const Vec3 end{3, 2, -3.3f};
    manager.To([&] { return position; }, [&](Vec3 v) { position = v; }, end, 1.f).SetEase(Ease::Linear);
    Vec2 size{0, 0};
    manager.To([&] { return size; }, [&](Vec2 v) { size = v; }, Vec2{4, 8}, 2.f).SetEase(Ease::Linear);

    // Position is half way through its second, so z is 3 - 3.15 = -0.15; size is a quarter through
    // its two seconds, which gives (1, 2).
    manager.Update(0.5f);
    EXPECT_FLOAT_EQ(position.x, 2);
    EXPECT_FLOAT_EQ(position.y, 0);
    EXPECT_NEAR(position.z, -0.15f, 1e-6f);
    EXPECT_EQ(size, (Vec2{1, 2}));
    manager.Update(0.5f);
    EXPECT_EQ(position, end);
}

TEST(TweenValueTest, CustomReceivesEasedProgress) {
    TweenManager manager;
    std::vector<float> seen;
    manager.Custom(1, [&](float eased) { seen.push_back(eased); }).SetEase(Ease::InQuad);
    // A duration of 0 finishes on the first update with progress 1. That puts its 1 second in the
    // list, after the InQuad value 0.25 of the tween made before it.
    manager.Custom(0, [&](float eased) { seen.push_back(eased); });
    manager.Update(0.5f);
    manager.Update(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.f, 1.f}));
}

TEST_F(TweenTest, RejectsBadArgumentsByNameAndKeepsRunning) {
    Tween tween = Make(10, 1);
    // With a duration of 0, endless loops could never use up any time, so the last case expects
    // them to be refused.
    Tween instant = manager.Custom(0, [](float) {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* mentions;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"getter",
         [&] {
             manager.To<float>(
                 nullptr, [](float) {}, 1.f, 1.f);
         }},
        {"setter", [&] { manager.To<float>([] { return 0.f; }, nullptr, 1.f, 1.f); }},
        {"duration", [&] { manager.To([] { return 0.f; }, [](float) {}, 1.f, -1.f); }},
        {"duration", [&] { manager.Custom(nan, [](float) {}); }},
        {"apply", [&] { manager.Custom(1, nullptr); }},
        {"deltaTime", [&] { manager.Update(-0.1f); }},
        {"deltaTime", [&] { manager.Update(std::numeric_limits<float>::infinity()); }},
        {"loops", [&] { tween.SetLoops(0); }},
        {"loops", [&] { tween.SetLoops(-2, LoopType::Yoyo); }},
        {"delay", [&] { tween.SetDelay(-1); }},
        {"duration 0", [&] { instant.SetLoops(-1); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error mentioning " << c.mentions;
        } catch (const std::runtime_error& error) {
            // Each message has to name the argument at fault.
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
    manager.Update(0.5f);
    // Half of the way to 10: the refused updates did not advance the tween and the refused
    // settings did not disturb it.
    EXPECT_EQ(value, 5.f);
    EXPECT_EQ(manager.RunningCount(), 1u);  // the instant tween completed, nothing else was made
}

TEST_F(TweenTest, AThrowingCallbackDropsOnlyItsTween) {
    Tween bad = manager.Custom(1, [](float eased) {
        // Under the default OutQuad, progress is 0.4375 after the first quarter second and 0.75
        // after the second, so the second update is the one that throws.
        if (eased > 0.5f) throw std::runtime_error("broken setter");
    });
    Make(10, 1);
    manager.Update(0.25f);
    try {
        manager.Update(0.25f);
        FAIL() << "the setter's error was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "broken setter");
    }
    EXPECT_FALSE(bad.IsActive());
    // The error therefore reaches the caller only after the remaining tweens have had their turn.
    EXPECT_EQ(value, 5.f);  // the tween after the failing one still ran
    manager.Update(0.5f);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(completions, 1);
}

TEST(TweenHandleTest, HandlesWithoutATweenOrManagerDoNothing) {
    Tween none;
    none.SetEase(Ease::InQuad).SetLoops(2).SetDelay(1).OnComplete([] {}).SetTarget({});
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Elapsed(), 0.f);

    int sets = 0;
    // Held in an optional so that the manager can be destroyed while the handle lives on.
    std::optional<TweenManager> manager(std::in_place);
    Tween orphan = manager->Custom(1, [&](float) { ++sets; });
    manager.reset();
    orphan.SetLoops(3).Kill(true);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_EQ(sets, 0);
}

TEST(TweenHandleTest, ACallbackMayDestroyTheManager) {
    std::optional<TweenManager> manager(std::in_place);
    int laterSets = 0;
    // The manager goes away in the middle of its own Update, which must then stop without running
    // the tween made after this one.
    manager->Custom(0, [](float) {}).OnComplete([&] { manager.reset(); });
    manager->Custom(1, [&](float) { ++laterSets; });
    manager->Update(0.5f);
    EXPECT_FALSE(manager.has_value());
    EXPECT_EQ(laterSets, 0);
}

}  // namespace
}  // namespace engine
