/*
 * Exercises PromiseTimer, whose promises settle from calls to Update and not from a clock. A test
 * makes waits with WaitUntil, WaitWhile or WaitFor, feeds chosen deltas to Update, and reads the
 * promise states and PendingCount in between. Update evaluates the waits in the order they were
 * made, and callbacks of a promise it settles run inside it, so they can make or cancel waits
 * while it is under way.
 */
#include "engine/promise/PromiseTimer.h"

#include "engine/promise/PromiseCancelledException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// The anonymous namespace keeps this helper local to its file, so another test file can define one
// with the same name. The pointer must not be null.
std::string Message(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

TEST(PromiseTimerTest, ConditionIsEvaluatedOncePerUpdateAndNeverInsideWaitUntil) {
    PromiseTimer timer;
    std::vector<TimeData> seen;
    auto wait = timer.WaitUntil([&](const TimeData& t) {
        seen.push_back(t);
        return t.elapsedUpdates == 3;
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(timer.PendingCount(), 1u);

    timer.Update(0.5f);
    timer.Update(0.25f);
    EXPECT_EQ(wait.CurState(), PromiseState::Pending);
    timer.Update(0.125f);
    EXPECT_EQ(wait.CurState(), PromiseState::Resolved);
    EXPECT_EQ(timer.PendingCount(), 0u);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].elapsedTime, 0.5f);
    EXPECT_FLOAT_EQ(seen[1].elapsedTime, 0.75f);
    // The elapsed time adds up, 0.5 + 0.25 + 0.125 = 0.875, while deltaTime is that of the latest
    // update alone.
    EXPECT_FLOAT_EQ(seen[2].elapsedTime, 0.875f);
    EXPECT_FLOAT_EQ(seen[2].deltaTime, 0.125f);
    EXPECT_EQ(seen[0].elapsedUpdates, 1);

    timer.Update(1.0f);  // a finished wait is not evaluated again
    EXPECT_EQ(seen.size(), 3u);
}

TEST(PromiseTimerTest, WaitWhileResolvesWhenTheConditionTurnsFalse) {
    PromiseTimer timer;
    bool loading = true;
    auto wait = timer.WaitWhile([&](const TimeData&) { return loading; });
    timer.Update(0.1f);
    EXPECT_EQ(wait.CurState(), PromiseState::Pending);
    loading = false;
    timer.Update(0.1f);
    EXPECT_EQ(wait.CurState(), PromiseState::Resolved);
}

TEST(PromiseTimerTest, ThrowingConditionRejectsOnlyItsWait) {
    PromiseTimer timer;
    // The lambda only throws, so its return type must be given; it would otherwise be void and
    // could not serve as a condition.
    auto failing = timer.WaitUntil([](const TimeData&) -> bool { throw std::runtime_error("sensor lost"); });
    auto other = timer.WaitFor(1.0f);
    timer.Update(0.5f);
    ASSERT_EQ(failing.CurState(), PromiseState::Rejected);
    failing.Catch([](std::exception_ptr e) { EXPECT_EQ(Message(e), "sensor lost"); });
    EXPECT_EQ(other.CurState(), PromiseState::Pending);
    // The rejected wait has left the timer; the one still counted is `other`, at 0.5 of its 1.0
    // seconds.
    EXPECT_EQ(timer.PendingCount(), 1u);
}

TEST(PromiseTimerTest, WaitForResolvesAtTheFirstUpdateReachingTheDuration) {
    struct Case {
        float seconds;
        std::vector<float> deltas;
        int resolvingUpdate;  // 1-based
    };
    // In the second case the sum is 0.45 after two updates and 0.55 after three, so the third
    // resolves it. A duration of zero still needs one update, and a delta of 3 simply overshoots
    // 2. In the 60-frame case the rounding of sixty additions must not leave the total just short
    // of one second.
    const std::vector<Case> cases = {
        {0.5f, {0.25f, 0.25f}, 2},
        {0.5f, {0.25f, 0.2f, 0.1f}, 3},
        {0.0f, {0.0f}, 1},
        {1.0f, std::vector<float>(60, 1.0f / 60.0f), 60},  // a second of 60 fps frames does not drift late
        {2.0f, {3.0f}, 1},
    };
    for (const auto& c : cases) {
        PromiseTimer timer;
        auto wait = timer.WaitFor(c.seconds);
        EXPECT_EQ(wait.CurState(), PromiseState::Pending);
        // Zero means the wait did not resolve within the listed deltas, so a wait that comes late
        // fails the comparison below.
        int resolvedAt = 0;
        for (std::size_t i = 0; i < c.deltas.size() && resolvedAt == 0; ++i) {
            timer.Update(c.deltas[i]);
            if (wait.CurState() == PromiseState::Resolved) resolvedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(resolvedAt, c.resolvingUpdate) << "WaitFor(" << c.seconds << ")";
    }
}

TEST(PromiseTimerTest, WaitsAreEvaluatedInTheOrderMade) {
    PromiseTimer timer;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        // `i` is captured by value because the lambda outlives the loop variable. Returning false
        // keeps the three waits pending.
        timer.WaitUntil([&order, i](const TimeData&) {
            order.push_back(i);
            return false;
        });
    }
    timer.Update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(PromiseTimerTest, WaitMadeDuringUpdateIsFirstEvaluatedByTheNextUpdate) {
    PromiseTimer timer;
    Promise<void> second;
    int secondEvaluations = 0;
    TimeData secondFirstSeen{};
    // This callback runs inside the first Update, which is how a wait comes to be made while the
    // timer is going through its list.
    timer.WaitFor(0.0f).Then([&] {
        second = timer.WaitUntil([&](const TimeData& t) {
            if (++secondEvaluations == 1) secondFirstSeen = t;
            return true;
        });
    });
    timer.Update(0.5f);
    EXPECT_EQ(secondEvaluations, 0);
    EXPECT_EQ(second.CurState(), PromiseState::Pending);
    // A default Promise is pending too, so the state above proves little by itself; the count
    // shows that the new wait was really made.
    EXPECT_EQ(timer.PendingCount(), 1u);

    timer.Update(0.25f);
    EXPECT_EQ(secondEvaluations, 1);
    EXPECT_EQ(second.CurState(), PromiseState::Resolved);
    // its time starts with the update after it was made
    EXPECT_EQ(secondFirstSeen.elapsedUpdates, 1);
    EXPECT_FLOAT_EQ(secondFirstSeen.elapsedTime, 0.25f);
}

TEST(PromiseTimerTest, CancelRejectsThePendingWaitNamingIt) {
    PromiseTimer timer;
    auto wait = timer.WaitFor(2.0f);
    auto kept = timer.WaitFor(2.0f);
    std::string message;
    // The handler catches one exception type. Any other would escape it and leave the message
    // empty, which fails the comparison below.
    wait.Catch([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const PromiseCancelledException& cancelled) {
            message = cancelled.what();
        }
    });

    EXPECT_TRUE(timer.Cancel(wait));
    // Cancel runs the Catch handler before it returns, so the message is already there. The number
    // tells apart two waits of equal length: this is the first one made by the timer.
    EXPECT_EQ(message, "PromiseTimer: wait 1 (WaitFor 2 s) was cancelled");
    EXPECT_EQ(timer.PendingCount(), 1u);
    EXPECT_FALSE(timer.Cancel(wait));             // already gone
    EXPECT_FALSE(timer.Cancel(Promise<void>{}));  // never a wait of this timer

    timer.Update(2.0f);
    EXPECT_EQ(wait.CurState(), PromiseState::Rejected);
    EXPECT_EQ(kept.CurState(), PromiseState::Resolved);
    EXPECT_FALSE(timer.Cancel(kept));  // finished waits cannot be cancelled
}

TEST(PromiseTimerTest, CancelDuringUpdateStopsALaterWaitBeingEvaluated) {
    PromiseTimer timer;
    int laterEvaluations = 0;
    Promise<void> later;
    // `later` is captured by reference and assigned on the next line, before Update runs. This
    // wait has to be made first, because waits are evaluated in that order and it must cancel the
    // other one before its turn.
    timer.WaitFor(0.0f).Then([&] { EXPECT_TRUE(timer.Cancel(later)); });
    later = timer.WaitUntil([&](const TimeData&) {
        ++laterEvaluations;
        return true;
    });
    // a condition may also cancel its own wait
    Promise<void> self;
    // After the condition cancels its own wait, Update must ignore the true it returns: the
    // promise is already rejected, and settling it again would throw.
    self = timer.WaitUntil([&](const TimeData&) {
        timer.Cancel(self);
        return true;  // too late: the wait is already gone
    });

    timer.Update(0.1f);
    EXPECT_EQ(laterEvaluations, 0);
    EXPECT_EQ(later.CurState(), PromiseState::Rejected);
    EXPECT_EQ(self.CurState(), PromiseState::Rejected);
    EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST(PromiseTimerTest, BadInputIsRefused) {
    PromiseTimer timer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(timer.WaitFor(-0.5f), std::invalid_argument);
    // Each ordered comparison with NaN is false, so a check for `seconds < 0` alone would let it
    // in; it needs a test of its own.
    EXPECT_THROW(timer.WaitFor(nan), std::invalid_argument);
    EXPECT_THROW(timer.WaitUntil(nullptr), std::invalid_argument);
    EXPECT_THROW(timer.WaitWhile(nullptr), std::invalid_argument);
    // The four calls were refused before a wait was stored, so the timer has nothing left over
    // from them.
    EXPECT_EQ(timer.PendingCount(), 0u);

    auto wait = timer.WaitFor(1.0f);
    EXPECT_THROW(timer.Update(-0.1f), std::invalid_argument);
    EXPECT_THROW(timer.Update(nan), std::invalid_argument);
    try {
        timer.Update(-1.0f);
        ADD_FAILURE() << "a negative delta was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("deltaTime"), std::string::npos) << e.what();
    }

    // Update from inside Update is refused; the outer Update still finishes its work
    bool refused = false;
    // The error is caught within the condition, since letting it out would reject this wait. The
    // nested delta of 0.1 is valid, so the refusal comes from the nesting and not from the
    // argument.
    timer.WaitUntil([&](const TimeData&) {
        try {
            timer.Update(0.1f);
        } catch (const std::logic_error&) {
            refused = true;
        }
        return true;
    });
    timer.Update(1.0f);
    EXPECT_TRUE(refused);
    EXPECT_EQ(wait.CurState(), PromiseState::Resolved);
    EXPECT_EQ(timer.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
