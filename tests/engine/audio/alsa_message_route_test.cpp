/*
 * Makes the ALSA library report an error on purpose and checks where the message lands: in the log
 * of the newest living AlsaMessageRoute, or on stderr when none lives. The tests compare captured
 * stderr with memory sinks attached to the logs, so a message that takes the wrong way shows up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <memory>
#include <string>

#include "engine/audio/AlsaMessageRoute.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

// Opening a device name nobody defines makes the library report "Unknown PCM ...".
void OpenMissingDevice() {
    snd_pcm_t* pcm = nullptr;
    // The open is expected to fail; should it succeed after all, the handle is closed so that it
    // does not leak.
    if (snd_pcm_open(&pcm, "reelplay_no_such_device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0)
        snd_pcm_close(pcm);
}

struct LogWithMemory {
    Log log;
    std::shared_ptr<MemoryLogSink> memory = std::make_shared<MemoryLogSink>();
    LogWithMemory() { log.AddSink(memory); }
};

TEST(AlsaMessageRoute, TheLibrarysMessagesGoToTheLogAtDebugLevelWhileARouteLives) {
    ASSERT_TRUE(AlsaMessageRoute::Available());
    LogWithMemory target;
    testing::internal::CaptureStderr();
    {
        const AlsaMessageRoute route(target.log);
        OpenMissingDevice();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const auto entries = target.memory->Entries();
    ASSERT_FALSE(entries.empty());
    // Only the last entry is checked, so the library may report other things before it.
    EXPECT_EQ(entries.back().level, LogLevel::Debug);
    EXPECT_THAT(
        entries.back().message,
        MatchesRegex("ALSA lib [a-z_]+\\.c:[0-9]+:\\([a-z_]+\\) Unknown PCM reelplay_no_such_device"));

    // With the route gone the library prints for itself again.
    target.memory->Clear();
    // Reading the captured text ended the first capture, so a new one has to start here.
    testing::internal::CaptureStderr();
    OpenMissingDevice();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Unknown PCM reelplay_no_such_device"));
    EXPECT_TRUE(target.memory->Entries().empty());
}

TEST(AlsaMessageRoute, TheNewestLivingRouteGetsTheMessagesWhateverOrderTheyEndIn) {
    LogWithMemory first, second;
    // Both routes live at once, so the first log has to stay empty although its route has not
    // ended.
    auto outer = std::make_unique<AlsaMessageRoute>(first.log);
    auto inner = std::make_unique<AlsaMessageRoute>(second.log);
    OpenMissingDevice();
    EXPECT_TRUE(first.memory->Entries().empty());
    EXPECT_TRUE(second.memory->Contains("Unknown PCM"));

    outer.reset();  // the older route ends first: the newer keeps routing
    second.memory->Clear();
    testing::internal::CaptureStderr();
    OpenMissingDevice();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(second.memory->Contains("Unknown PCM"));
    EXPECT_TRUE(first.memory->Entries().empty());
    inner.reset();
}

}  // namespace
}  // namespace engine
