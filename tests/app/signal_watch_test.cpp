/*
 * Raises real signals in the test process to check that a live SignalWatch records them, puts the
 * default handlers back when it ends, and lets a second signal kill the process. Each watch is
 * scoped tightly because signal handlers belong to the whole process.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <csignal>

#include "app/SignalWatch.h"

namespace reelplay {
namespace {

void (*HandlerOf(int signal))(int) {
    struct sigaction current {};
    // A null new action makes sigaction only report the current one, so looking changes nothing.
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(SignalWatch, ASignalIsRecordedInsteadOfEndingTheProcess) {
    for (int signal : {SIGTERM, SIGINT}) {
        SignalWatch watch;
        EXPECT_EQ(watch.Received(), 0);
        EXPECT_FALSE(watch.Describe());
        std::raise(signal);
        EXPECT_EQ(watch.Received(), signal);
        EXPECT_EQ(watch.Describe(), signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT");
        EXPECT_EQ(watch.ExitCode(), 128 + signal);
    }
}

TEST(SignalWatch, OneAtATimeAndTheOldHandlersComeBack) {
    ASSERT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    {
        SignalWatch watch;
        EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
        EXPECT_THROW(SignalWatch second, std::logic_error);
    }
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
}

TEST(SignalWatchDeathTest, ASecondSignalEndsTheProcessAtOnce) {
    // The statement runs in a child process; reaching _Exit(0) would mean the second signal was
    // survived.
    EXPECT_EXIT(
        {
            SignalWatch watch;
            std::raise(SIGINT);
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace reelplay
