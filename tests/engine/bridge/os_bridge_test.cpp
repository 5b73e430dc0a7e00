#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/bridge/DesktopOsBridge.h"
#include "engine/bridge/OsBridgeError.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The bridge is declared outside the inner block, so it is still there when the handles release
// themselves into it.
TEST(OsObject, ReleasesOnceWhateverWayItGoes) {
    DesktopOsBridge bridge;
    {
        OsObject player = bridge.PlayerClass();
        OsObject moved = std::move(player);
        EXPECT_FALSE(player);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
        OsObject assigned = bridge.PlayerClass();
        // The handle being overwritten releases its own object before taking over the other, so of
        // two live classes one remains.
        assigned = std::move(moved);  // drops the second class at once
        EXPECT_EQ(bridge.LiveObjects(), 1u);
        assigned.Reset();
        // Resetting an empty handle does nothing. The call list below confirms it, with two
        // releases for two classes despite the second Reset and the end of the block.
        assigned.Reset();
        EXPECT_EQ(bridge.LiveObjects(), 0u);
    }
    EXPECT_THAT(bridge.Calls(),
                ElementsAre("PlayerClass", "PlayerClass", "Release player", "Release player"));
}

TEST(DesktopOsBridge, AnswersThePathToTheDecorViewAndKeepsItsWord) {
    DesktopOsBridge bridge;
    {
        const OsObject player = bridge.PlayerClass();
        const OsObject activity = bridge.GetStaticObjectField(player, "currentActivity");
        const OsObject window = bridge.CallObjectMethod(activity, "getWindow");
        const OsObject view = bridge.CallObjectMethod(window, "getDecorView");
        bridge.CallVoidMethod(view, "setSystemUiVisibility", 6407);
        // Player, activity, window and view are each held by a handle. All four are released at
        // the closing brace, while the visibility word stays with the bridge.
        EXPECT_EQ(bridge.LiveObjects(), 4u);
    }
    EXPECT_EQ(bridge.SystemUiVisibility(), 6407);
    EXPECT_EQ(bridge.LiveObjects(), 0u);
}

// A name must be right and also belong to the object it is used on: getWindow exists on the
// activity but is refused on the player. Errors name both, so the cause can be read from the
// message.
TEST(DesktopOsBridge, RefusesWhatTheSystemWouldNotAnswer) {
    DesktopOsBridge bridge;
    const OsObject player = bridge.PlayerClass();
    const OsObject activity = bridge.GetStaticObjectField(player, "currentActivity");
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const OsObject empty;
    const Case cases[] = {
        {"unknown field", [&] { (void)bridge.GetStaticObjectField(player, "mainLooper"); },
         "no static object field 'mainLooper' on the player"},
        {"method on the wrong object", [&] { (void)bridge.CallObjectMethod(player, "getWindow"); },
         "no object method 'getWindow' on the player"},
        {"word on the activity", [&] { bridge.CallVoidMethod(activity, "setSystemUiVisibility", 1); },
         "no int method 'setSystemUiVisibility' on the activity"},
        {"empty handle", [&] { (void)bridge.CallObjectMethod(empty, "getWindow"); }, "no such object"},
        {"injected failure",
         [&] {
             // Arms the failure inside the case, right before the call that uses it up.
             bridge.FailNext("getWindow", "activity is finishing");
             (void)bridge.CallObjectMethod(activity, "getWindow");
         },
         "CallObjectMethod activity.getWindow: activity is finishing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const OsBridgeError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // The failure was for one call only.
    EXPECT_TRUE(bridge.CallObjectMethod(activity, "getWindow"));
    // Only player and activity remain. Refused calls left no handle behind, and the temporary
    // window above was released at the end of its statement.
    EXPECT_EQ(bridge.LiveObjects(), 2u);
}

}  // namespace
}  // namespace engine
