/*
 * Exercises Promise<T> from outside: continuations, settling, errors nobody handles, progress and
 * All. Promises here settle synchronously, so a test attaches callbacks that write to locals,
 * calls Resolve or Reject, and checks the locals on the next line without waiting. The PromiseTest
 * fixture subscribes to the shared unhandled-error event for the length of one test and gathers
 * the errors in a vector, which the Done tests read. The stderr fallback test stands outside the
 * fixture because it needs that event to have no subscriber.
 */
#include "engine/promise/Promise.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// An exception_ptr cannot be read directly, so the error is rethrown and caught by its base type.
// The pointer must not be null, and an exception not derived from std::exception passes straight
// through into the test.
std::string Message(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Collects what reaches the unhandled-error event, and unsubscribes so tests do not leak into each other.
class PromiseTest : public ::testing::Test {
protected:
    // The handler captures `this`, so the subscription must not outlive the fixture object.
    // GoogleTest makes a new fixture for each test, which is why `unhandled` starts empty without
    // being cleared.
    void SetUp() override {
        _token = PromiseUnhandledException().Add([this](std::exception_ptr e) { unhandled.push_back(e); });
    }
    void TearDown() override { PromiseUnhandledException().Remove(_token); }

    std::vector<std::exception_ptr> unhandled;

private:
    EventToken _token = 0;
};

// --- ordering and value passing ---

TEST_F(PromiseTest, ContinuationsOnAPendingPromiseRunInAttachOrderInsideResolve) {
    Promise<int> p;
    std::vector<std::string> calls;
    p.Then([&](int v) { calls.push_back("then " + std::to_string(v)); });
    // The promise resolves, so this handler is skipped and Catch hands the 7 on to the Then behind
    // it. That whole branch runs as the second continuation of p, so "after catch 7" comes before
    // "done".
    p.Catch([&](std::exception_ptr) {
         calls.push_back("catch");
         return 0;
     }).Then([&](int v) { calls.push_back("after catch " + std::to_string(v)); });
    p.Done([&](int) { calls.push_back("done"); });
    EXPECT_TRUE(calls.empty());

    p.Resolve(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"then 7", "after catch 7", "done"}));
    EXPECT_EQ(p.CurState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, ContinuationOnASettledPromiseRunsInsideTheAttachingCall) {
    auto resolved = Promise<std::string>::Resolved("ready");
    std::string seen;
    auto next = resolved.Then([&](const std::string& v) { seen = v; });
    EXPECT_EQ(seen, "ready");
    EXPECT_EQ(next.CurState(), PromiseState::Resolved);

    auto rejected = Promise<void>::Rejected(std::runtime_error("broken"));
    std::string caught;
    rejected.Catch([&](std::exception_ptr e) { caught = Message(e); });
    EXPECT_EQ(caught, "broken");
}

TEST_F(PromiseTest, ValuesPassAlongTheChainAndChangeType) {
    Promise<int> source;
    std::string result;
    // The value goes 21, 42, "42 coins", so the links are Promise<int>, Promise<std::string> and
    // Promise<void>. Nothing runs until the source resolves.
    source.Then([](int v) { return v * 2; })
        .Then([](int v) { return std::to_string(v) + " coins"; })
        .Then([&](const std::string& s) { result = s; });
    source.Resolve(21);
    EXPECT_EQ(result, "42 coins");
}

TEST_F(PromiseTest, TypedCallbackMayIgnoreTheValue) {
    bool called = false;
    Promise<int>::Resolved(3).Then([&] { called = true; });
    EXPECT_TRUE(called);
}

TEST_F(PromiseTest, ReturnedPromiseIsFollowed) {
    Promise<void> first;
    Promise<int> inner;
    int result = 0;
    // The callback returns a promise, yet the result is a Promise<int> and not a promise of a
    // promise: outer takes over the outcome of inner. The callback runs when first resolves, so
    // until then outer has no link to inner.
    auto outer = first.Then([&] { return inner; });
    static_assert(std::is_same_v<decltype(outer), Promise<int>>);
    outer.Then([&](int v) { result = v; });

    first.Resolve();
    EXPECT_EQ(outer.CurState(), PromiseState::Pending);  // still waits for inner
    inner.Resolve(5);
    EXPECT_EQ(result, 5);

    Promise<void> failing;
    // The source is already resolved, so the callback runs inside Then and `followed` waits for
    // `failing` before the rejection below happens.
    auto followed = Promise<void>::Resolved().Then([&] { return failing; });
    failing.Reject(std::runtime_error("inner failed"));
    // This must be an ASSERT: on a pending promise the Catch below would merely store its handler,
    // and the expectation inside it would be skipped without a word.
    ASSERT_EQ(followed.CurState(), PromiseState::Rejected);
    followed.Catch([&](std::exception_ptr e) { EXPECT_EQ(Message(e), "inner failed"); });
}

TEST_F(PromiseTest, ThrowingCallbackRejectsTheNextAndLaterThensAreSkipped) {
    Promise<void> source;
    bool laterCalled = false;
    std::string caught;
    // The return type is spelled out because the body only throws. It would otherwise be deduced
    // as void, and the next Then could not take an int.
    source.Then([]() -> int { throw std::runtime_error("load failed"); })
        .Then([&](int) { laterCalled = true; })
        .Catch([&](std::exception_ptr e) { caught = Message(e); });
    source.Resolve();
    EXPECT_FALSE(laterCalled);
    EXPECT_EQ(caught, "load failed");
}

TEST_F(PromiseTest, RejectionPassesThroughThenUnchanged) {
    Promise<int> source;
    // Comparing two exception_ptr values tests whether they refer to the same object, so the
    // pointer is kept here. A Then that caught the error and made a new one with the same text
    // would fail the check.
    auto error = std::make_exception_ptr(std::out_of_range("index 9"));
    std::exception_ptr seen;
    source.Then([](int v) { return v; }).Then([](int) {}).Catch([&](std::exception_ptr e) { seen = e; });
    source.Reject(error);
    EXPECT_EQ(seen, error);  // the very same exception object
}

TEST_F(PromiseTest, ThenWithRejectionHandlerRecovers) {
    // void chain: the handler runs and the next promise resolves
    auto recovered = Promise<void>::Rejected(std::runtime_error("x")).Then([] {}, [](std::exception_ptr) {});
    EXPECT_EQ(recovered.CurState(), PromiseState::Resolved);

    // typed chain: the handler gives the value
    int value = 0;
    // The value must be -1 and not 0: the handler's result goes to the next promise and is not fed
    // through the `v + 1` callback that stands beside it.
    Promise<int>::Rejected(std::runtime_error("x"))
        .Then([](int v) { return v + 1; }, [](std::exception_ptr) { return -1; })
        .Then([&](int v) { value = v; });
    EXPECT_EQ(value, -1);

    // a throwing handler rejects the next promise with its own error
    std::string caught;
    Promise<void>::Rejected(std::runtime_error("first"))
        .Then([] {}, [](std::exception_ptr) { throw std::runtime_error("second"); })
        .Catch([&](std::exception_ptr e) { caught = Message(e); });
    EXPECT_EQ(caught, "second");
}

TEST_F(PromiseTest, CatchKeepsTheValueOrRecoversWithTheHandlersValue) {
    int handlerCalls = 0;
    // One handler serves both chains and counts its calls, so the count shows that the resolved
    // chain kept "real" without calling it and that the rejected chain called it once.
    auto recover = [&](std::exception_ptr) {
        ++handlerCalls;
        return std::string("fallback");
    };
    std::string fromResolved, fromRejected;
    Promise<std::string>::Resolved("real").Catch(recover).Then(
        [&](const std::string& v) { fromResolved = v; });
    EXPECT_EQ(handlerCalls, 0);
    Promise<std::string>::Rejected(std::runtime_error("x")).Catch(recover).Then([&](const std::string& v) {
        fromRejected = v;
    });
    EXPECT_EQ(fromResolved, "real");
    EXPECT_EQ(fromRejected, "fallback");
    EXPECT_EQ(handlerCalls, 1);

    // a handler that returns nothing cannot give a value: the result is a Promise<void>
    auto logged = Promise<int>::Rejected(std::runtime_error("x")).Catch([](std::exception_ptr) {});
    static_assert(std::is_same_v<decltype(logged), Promise<void>>);
    EXPECT_EQ(logged.CurState(), PromiseState::Resolved);

    std::string caught;
    Promise<void>::Rejected(std::runtime_error("first"))
        .Catch([](std::exception_ptr) { throw std::runtime_error("handler failed"); })
        .Catch([&](std::exception_ptr e) { caught = Message(e); });
    EXPECT_EQ(caught, "handler failed");
}

TEST_F(PromiseTest, CallbackReturningThePromiseThatWaitsForItRejectsIt) {
    Promise<void> source;
    Promise<void> outer;
    // The callback reads `outer` by reference when it runs. The source must still be pending here:
    // on a settled one the callback would run inside Then, before the assignment, and return the
    // earlier, unrelated promise.
    outer = source.Then([&] { return outer; });
    source.Resolve();
    // The cycle has to end in a rejection, since a promise that waits for itself would stay
    // pending for good.
    ASSERT_EQ(outer.CurState(), PromiseState::Rejected);
    outer.Catch([](std::exception_ptr e) { EXPECT_NE(Message(e).find("waits for it"), std::string::npos); });
}

// --- settling ---

TEST_F(PromiseTest, SettlingTwiceThrowsNamingTheAttempt) {
    struct Case {
        bool firstResolves;
        bool secondResolves;
        std::string expected;
    };
    const Case cases[] = {
        {true, true, "Promise::Resolve: the promise is already resolved"},
        {true, false, "Promise::Reject: the promise is already resolved"},
        {false, true, "Promise::Resolve: the promise is already rejected"},
        {false, false, "Promise::Reject: the promise is already rejected"},
    };
    for (const auto& c : cases) {
        // A promise settles once, so each case needs its own.
        Promise<int> p;
        auto settle = [&p](bool resolve) {
            if (resolve)
                p.Resolve(1);
            else
                p.Reject(std::runtime_error("x"));
        };
        settle(c.firstResolves);
        // The failed second attempt must leave the first outcome in place. With {true, false}, for
        // example, the state is Resolved both before and after the refused Reject.
        const PromiseState before = p.CurState();
        try {
            settle(c.secondResolves);
            ADD_FAILURE() << "no throw for: " << c.expected;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
        EXPECT_EQ(p.CurState(), before);
    }
}

TEST_F(PromiseTest, RejectingWithAnEmptyErrorThrows) {
    Promise<void> p;
    // An empty exception_ptr holds nothing a handler could rethrow. It is refused before the state
    // changes, so p stays pending and can still be settled.
    EXPECT_THROW(p.Reject(std::exception_ptr{}), std::invalid_argument);
    EXPECT_EQ(p.CurState(), PromiseState::Pending);
}

TEST_F(PromiseTest, FailingContinuationDoesNotCostTheOthersTheirTurn) {
    Promise<void> p;
    auto next = p.Then([] {});
    next.Resolve();  // settled by hand, so p's continuation cannot settle it
    bool laterRan = false;
    p.Then([&] { laterRan = true; });
    // The first continuation tries to settle `next` a second time, which throws logic_error.
    // Resolve still runs the second continuation before that error reaches the caller, and p
    // counts as resolved although the call threw.
    EXPECT_THROW(p.Resolve(), std::logic_error);
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(p.CurState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, CopiesShareOneState) {
    Promise<int> a;
    Promise<int> b = a;
    // This starts with a state of its own and gives it up in the assignment, after which a handler
    // attached through `assigned` hears a.Resolve.
    Promise<int> assigned;
    assigned = b;
    int seen = 0;
    assigned.Then([&](int v) { seen = v; });
    a.Resolve(4);
    EXPECT_EQ(seen, 4);
    EXPECT_TRUE(a == assigned);
    // Equality means sharing one state; two separate pending promises are not equal.
    EXPECT_FALSE(a == Promise<int>{});
}

TEST_F(PromiseTest, HandlersAreDroppedOnceSettled) {
    auto held = std::make_shared<int>(0);
    Promise<void> p;
    p.Then([held] {});
    p.Progress([held](float) {});
    p.Catch([held](std::exception_ptr) {});
    // Four owners: the local and one copy in each of the three lambdas. Settling must release the
    // Catch and Progress lambdas too, although neither ran; otherwise whatever a handler captures
    // would live as long as the promise.
    EXPECT_EQ(held.use_count(), 4);
    p.Resolve();
    EXPECT_EQ(held.use_count(), 1);
}

// --- unhandled errors ---

TEST_F(PromiseTest, DoneWithoutHandlerRaisesTheEventOnceWithTheError) {
    Promise<void> p;
    auto error = std::make_exception_ptr(std::runtime_error("missing clip"));
    // The rejection passes both Thens without running them and reaches a Done that has no
    // rejection handler. Three promises are rejected on the way, but the event is raised once, at
    // the end of the chain.
    p.Then([] {}).Then([] { return 1; }).Done();
    EXPECT_TRUE(unhandled.empty());
    p.Reject(error);
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(unhandled[0], error);
}

TEST_F(PromiseTest, ThrowFromDoneCallbackIsUnhandled) {
    // The exception does not come out of Done, even though the callback runs inside that call; it
    // goes to the event.
    Promise<int>::Resolved(1).Done([](int) { throw std::runtime_error("done failed"); });
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(Message(unhandled[0]), "done failed");

    Promise<void>::Rejected(std::runtime_error("x"))
        .Done([] {}, [](std::exception_ptr) { throw std::runtime_error("handler failed"); });
    // The count includes the error from the first half. The original "x" is not among them,
    // because it was given to the handler; what that handler threw is reported instead.
    ASSERT_EQ(unhandled.size(), 2u);
    EXPECT_EQ(Message(unhandled[1]), "handler failed");
}

TEST_F(PromiseTest, HandledRejectionsRaiseNothing) {
    bool handled = false;
    Promise<void>::Rejected(std::runtime_error("x")).Done([] {}, [&](std::exception_ptr) { handled = true; });
    EXPECT_TRUE(handled);

    // Catch returns nothing, so it turns the rejection into a resolved Promise<void>, and the Done
    // behind it finds no error to report.
    Promise<int>::Rejected(std::runtime_error("x")).Then([](int) {}).Catch([](std::exception_ptr) {}).Done();

    // nobody ends this chain with Done
    Promise<void> p;
    p.Then([] {});
    // A rejection at the end of a chain without Done is dropped in silence, so a chain whose
    // errors must be seen has to end with Done or a handler.
    p.Reject(std::runtime_error("dropped"));

    EXPECT_TRUE(unhandled.empty());
}

TEST(PromiseUnhandledFallback, WithoutSubscribersTheErrorGoesToStderr) {
    // Relies on TearDown having removed the subscriptions of fixture tests that ran earlier in the
    // process. With one left over, the error would go to the event and stderr would stay empty.
    ASSERT_TRUE(PromiseUnhandledException().Empty());
    ::testing::internal::CaptureStderr();
    // The promise is already rejected, so Done reports inside this statement, between the start
    // and the end of the capture.
    Promise<void>::Rejected(std::runtime_error("nobody listens")).Done();
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("unhandled promise rejection"), std::string::npos) << output;
    EXPECT_NE(output.find("nobody listens"), std::string::npos) << output;
}

// --- progress ---

TEST_F(PromiseTest, ProgressIsPassedOnThroughThenAndFollowedPromises) {
    Promise<void> source;
    Promise<int> inner;
    std::vector<float> seen;
    // The handler sits behind two Thens. While source is pending, its progress travels through
    // both although their callbacks have not run.
    auto chain = source.Then([] {}).Then([&] { return inner; }).Progress([&](float p) { seen.push_back(p); });
    source.ReportProgress(0.25f);
    source.ReportProgress(0.5f);
    source.Resolve();
    inner.ReportProgress(0.75f);  // the chain now follows inner
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    // Progress returns the promise it was called on, not a new link as Then does.
    EXPECT_EQ(chain.Progress([](float) {}), chain);
}

TEST_F(PromiseTest, SettledPromiseTakesNoProgressHandler) {
    int calls = 0;
    auto count = [&](float) { ++calls; };

    Promise<void> resolved;
    resolved.Resolve();
    resolved.Progress(count);
    resolved.ReportProgress(0.5f);

    Promise<void> rejected;
    rejected.Reject(std::runtime_error("x"));
    rejected.Progress(count).ReportProgress(0.5f);

    // a handler on a pending promise stops hearing once it settles
    Promise<void> pending;
    pending.Progress(count);
    pending.Resolve();
    pending.ReportProgress(1.0f);

    // One counter covers the three cases: resolved before attaching, rejected before attaching,
    // and settled after attaching. Reporting on a settled promise does nothing and does not throw.
    EXPECT_EQ(calls, 0);

    // nothing is kept either
    auto held = std::make_shared<int>(0);
    resolved.Progress([held](float) {});
    rejected.Progress([held](float) {});
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(PromiseTest, ProgressReportedBeforeAttachingIsNotReplayed) {
    Promise<void> p;
    int calls = 0;
    p.ReportProgress(1.0f);
    p.Progress([&](float) { ++calls; });
    // Resolving does not report 1.0 by itself, so the count stays at zero after this line as well.
    p.Resolve();
    EXPECT_EQ(calls, 0);
}

// --- All ---

TEST_F(PromiseTest, AllOfVoidResolvesAfterEveryMemberAndRejectsWithTheFirstRejection) {
    Promise<void> a, b;
    auto all = Promise<void>::All({a, b});
    a.Resolve();
    EXPECT_EQ(all.CurState(), PromiseState::Pending);
    b.Resolve();
    EXPECT_EQ(all.CurState(), PromiseState::Resolved);

    // With no members nothing would settle the result later, so an empty list resolves at once.
    EXPECT_EQ(Promise<void>::All({}).CurState(), PromiseState::Resolved);

    Promise<void> c, d, e;
    auto failing = Promise<void>::All({c, d, e});
    auto first = std::make_exception_ptr(std::runtime_error("first"));
    // The first rejection in time decides, not the first in the list: d comes before c here.
    // Rejecting c afterwards must leave the settled result alone, since a second attempt to settle
    // a promise throws.
    d.Reject(first);
    c.Reject(std::runtime_error("second"));  // ignored: the result is settled
    e.Resolve();
    std::exception_ptr seen;
    failing.Catch([&](std::exception_ptr err) { seen = err; });
    EXPECT_EQ(seen, first);
}

TEST_F(PromiseTest, TypedAllGivesTheValuesInListOrder) {
    Promise<std::string> a, b;
    // This one is settled before All sees it, while b settles before a. Each value goes to its
    // member's place in the list, so the result is still a, b, c.
    auto c = Promise<std::string>::Resolved("c");
    std::vector<std::string> values;
    Promise<std::string>::All({a, b, c}).Then([&](const std::vector<std::string>& v) { values = v; });
    b.Resolve("b");
    a.Resolve("a");
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "c"}));

    bool emptyResolved = false;
    Promise<int>::All({}).Then([&](const std::vector<int>& v) { emptyResolved = v.empty(); });
    EXPECT_TRUE(emptyResolved);
}

TEST_F(PromiseTest, AllReportsTheMeanProgress) {
    Promise<void> a, b;
    std::vector<float> seen;
    Promise<void>::All({a, b}).Progress([&](float p) { seen.push_back(p); });
    a.ReportProgress(0.5f);
    b.Resolve();
    // A member that has reported nothing counts as 0 and a resolved one as 1: (0.5 + 0) / 2 =
    // 0.25, then (0.5 + 1) / 2 = 0.75.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f}));
}

}  // namespace
}  // namespace engine
