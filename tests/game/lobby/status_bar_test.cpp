/*
 * Checks that gaining application focus makes the controller set the system UI visibility through
 * the OS bridge, one recorded call at a time. The controller walks from player to activity, window
 * and view, sets the flags and releases what it obtained. A desktop bridge records the calls and
 * can be told to fail one, while a memory sink collects the logged exceptions. Both are shared
 * with the engine, so a test clears them between focus changes to look at one pass alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/DesktopOsBridge.h"
#include "engine/core/Engine.h"
#include "game/UI/StatusBarController.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Releases run in the reverse order of acquisition: the view was obtained last and goes first.
// Tests compare the whole list, so a changed order fails as well.
const std::vector<std::string> kFullStep = {
    "PlayerClass",
    "GetStaticObjectField player.currentActivity",
    "CallObjectMethod activity.getWindow",
    "CallObjectMethod window.getDecorView",
    "CallVoidMethod view.setSystemUiVisibility 6407",
    "Release view",
    "Release window",
    "Release activity",
    "Release player",
};

class StatusBar : public ::testing::Test {
protected:
    // Static because it runs while the engine member is being initialised, and so depends on
    // nothing but its arguments.
    static engine::EngineConfig Config(std::shared_ptr<engine::DesktopOsBridge> bridge,
                                       std::shared_ptr<engine::MemoryLogSink> sink) {
        engine::EngineConfig config = engine::test::QuietConfig();
        config.osBridge = std::move(bridge);
        config.logSinks.push_back(std::move(sink));
        return config;
    }
    // The bridge and the sink must stay declared above the engine, whose initialiser passes them
    // on. The fixture keeps its own shared pointers to inspect them later.
    std::shared_ptr<engine::DesktopOsBridge> bridge = std::make_shared<engine::DesktopOsBridge>();
    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Engine engine{Config(bridge, sink)};
    engine::Scene& scene = engine::test::LoadEmptyScene(engine);
    StatusBarController& controller = scene.CreateObject("StatusBar").AddComponent<StatusBarController>();
};

TEST_F(StatusBar, EveryFocusGainSetsTheWordThroughTheBridgeAndReleasesEachObject) {
    engine.SetApplicationFocus(false);
    EXPECT_THAT(bridge->Calls(), IsEmpty()) << "losing focus asks nothing";

    engine.SetApplicationFocus(true);
    EXPECT_THAT(bridge->Calls(), ElementsAreArray(kFullStep));
    EXPECT_EQ(bridge->SystemUiVisibility(), 6407);
    // No object obtained through the bridge may remain held after a pass.
    EXPECT_EQ(bridge->LiveObjects(), 0u);

    bridge->ClearCalls();
    engine.SetApplicationFocus(true);
    EXPECT_THAT(bridge->Calls(), ElementsAreArray(kFullStep)) << "a second gain repeats the same request";
    EXPECT_EQ(bridge->SystemUiVisibility(), 6407);
    EXPECT_TRUE(sink->Find(engine::LogLevel::Exception).empty());
}

TEST_F(StatusBar, AFailedCallEndsTheStepLogsItAndReleasesWhatWasObtained) {
    struct Case {
        const char* failing;
        std::vector<std::string> calls;
    };
    // Each list holds the calls up to and including the failing one, then releases for what had
    // been obtained. When getWindow fails there is no window yet, so only activity and player are
    // released.
    const Case cases[] = {
        {"PlayerClass", {"PlayerClass"}},
        {"currentActivity", {"PlayerClass", "GetStaticObjectField player.currentActivity", "Release player"}},
        {"getWindow",
         {"PlayerClass", "GetStaticObjectField player.currentActivity", "CallObjectMethod activity.getWindow",
          "Release activity", "Release player"}},
        {"getDecorView",
         {"PlayerClass", "GetStaticObjectField player.currentActivity", "CallObjectMethod activity.getWindow",
          "CallObjectMethod window.getDecorView", "Release window", "Release activity", "Release player"}},
        {"setSystemUiVisibility", kFullStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        bridge->ClearCalls();
        sink->Clear();
        // Arms a single failure; the focus gain at the end of the loop goes through in full
        // without any reset.
        bridge->FailNext(c.failing, "refused by the system");
        engine.SetApplicationFocus(true);
        EXPECT_THAT(bridge->Calls(), ElementsAreArray(c.calls));
        EXPECT_EQ(bridge->LiveObjects(), 0u);
        const auto logged = sink->Find(engine::LogLevel::Exception);
        // Exactly one entry is required before it is indexed. Its message has to name the
        // component, the failing call and the reason.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_THAT(logged[0].message, HasSubstr("StatusBarController"));
        EXPECT_THAT(logged[0].message, HasSubstr(c.failing));
        EXPECT_THAT(logged[0].message, HasSubstr("refused by the system"));

        // No retry of its own; the next gain tries the whole step again.
        bridge->ClearCalls();
        engine.SetApplicationFocus(true);
        EXPECT_THAT(bridge->Calls(), ElementsAreArray(kFullStep));
    }
}

TEST_F(StatusBar, TheEngineAnswersWithADesktopBridgeWhenGivenNone) {
    // A second engine whose configuration is left without a bridge, so OsBridge returns the
    // engine's own choice.
    engine::Engine plain{engine::test::QuietConfig()};
    engine::Scene& other = engine::test::LoadEmptyScene(plain);
    other.CreateObject("StatusBar").AddComponent<StatusBarController>();
    plain.SetApplicationFocus(true);
    auto* desktop = dynamic_cast<engine::DesktopOsBridge*>(&plain.OsBridge());
    // The cast gives null for any other bridge type, and the assertion stops the test before the
    // pointer is used.
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->SystemUiVisibility(), StatusBarController::ImmersiveFlags);
}

}  // namespace
}  // namespace game
