/*
 * Checks when delayed callbacks run, by stepping an engine through frames of chosen length and
 * watching counters or recorded times. A routine belongs to an owner object and fires inside
 * Frame, not inside the call that starts it. The tests also cover cancelling, destroying the
 * owner, waiting for a fixed step and a callback that throws.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace engine::test {
namespace {

class Routines : public ::testing::Test {
protected:
    static Scene& MainScene(Engine& e) {
        e.Scenes().Register("Main", [](Scene&) {});
        return e.Scenes().LoadScene("Main");
    }
    Engine engine{QuietConfig()};
    GameObject& owner = MainScene(engine).CreateObject("Owner");
};

TEST_F(Routines, WaitSecondsRunsWhenGameTimeHasPassed) {
    double ranAt = -1;
    auto handle = engine.StartRoutine(owner, 0.05f, [&] { ranAt = engine.GetTime().time; });
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_TRUE(handle.IsRunning());
    // The third frame brings game time to 0.06, the first value at or past 0.05, so that is when
    // the callback runs.
    engine.Frame(0.02f);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_NEAR(ranAt, 0.06, 1e-6);
}

TEST_F(Routines, SixtyFramesOfASixtiethMakeOneSecond) {
    int runs = 0;
    engine.StartRoutine(owner, 1.0f, [&] { ++runs; });
    // Adding up 1/60 as a float is inexact; the wait must still end on frame 60, neither one early
    // nor one late.
    for (int i = 0; i < 59; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(runs, 0);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runs, 1);
}

TEST_F(Routines, ZeroWaitRunsNextFrameNotNow) {
    int runs = 0;
    engine.StartRoutine(owner, 0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    engine.Frame(0.01f);
    EXPECT_EQ(runs, 1);
}

TEST_F(Routines, CancelAndOwnerDestructionStopTheRoutine) {
    int runs = 0;
    auto cancelled = engine.StartRoutine(owner, 0.01f, [&] { ++runs; });
    cancelled.Cancel();
    auto& doomed = owner.CreateChild("Doomed");
    engine.StartRoutine(doomed, 0.01f, [&] { ++runs; });
    engine.Destroy(doomed);
    engine.Frame(0.001f);  // not due yet; the owner goes at the end of this frame
    // Game time is now 0.021, past both 0.01 waits, so a routine that was still pending would show
    // up in runs.
    engine.Frame(0.02f);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(engine.Routines().PendingCount(), 0u);
}

TEST_F(Routines, AfterFixedStepWaitsForTheNextStep) {
    int runs = 0;
    engine.StartRoutineAfterFixedStep(owner, [&] { ++runs; });
    engine.Frame(0.01f);  // no fixed step yet
    EXPECT_EQ(runs, 0);
    // Together the two frames make 0.02 s, which is enough for one fixed step.
    engine.Frame(0.01f);  // one step ends
    EXPECT_EQ(runs, 1);
}

TEST_F(Routines, RoutinesStartedByRoutinesWaitAgain) {
    std::vector<double> times;
    // The type is spelled out because the lambda captures this variable by reference to start
    // itself again.
    std::function<void()> again = [&] {
        times.push_back(engine.GetTime().time);
        if (times.size() < 3) engine.StartRoutine(owner, 0.1f, again);
    };
    engine.StartRoutine(owner, 0.1f, again);
    // 40 frames cover 0.4 s, long enough for a fourth run if the size check let one start.
    for (int i = 0; i < 40; ++i) engine.Frame(0.01f);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.1, 1e-5);
    EXPECT_NEAR(times[1], 0.2, 1e-5);
    EXPECT_NEAR(times[2], 0.3, 1e-5);
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndOthersRun) {
    auto sink = std::make_shared<MemoryLogSink>();
    engine.GetLog().AddSink(sink);
    int runs = 0;
    // Started ahead of the counting routine, so the count also shows that the exception did not
    // end the frame's remaining work.
    engine.StartRoutine(owner, 0, [] { throw std::runtime_error("bad routine"); });
    engine.StartRoutine(owner, 0, [&] { ++runs; });
    engine.Frame(0.01f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sink->Contains("bad routine"));
}

}  // namespace
}  // namespace engine::test
