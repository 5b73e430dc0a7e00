/*
 * Tests two small components by running engine frames by hand: a toggle bound to the stored
 * vibration setting, and a pulse that swings an object's scale. Frames have a fixed length, 0.05 s
 * unless stated, so elapsed time is a matter of counting: five frames are 0.25 s. Both components
 * do their start-up work in their first frame, so their fields are filled in before it runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/widgets/Toggle.h"
#include "game/Common/Animation/ScaleRectTransform.h"
#include "game/Vibration/VibrationController.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

class Device : public ::testing::Test {
protected:
    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) engine.Frame(dt);
    }
    // The engine must stay declared above the scene, because members are initialised in
    // declaration order and the scene is loaded from it.
    engine::Engine engine{engine::test::QuietConfig()};
    engine::Scene& scene = engine::test::LoadEmptyScene(engine);
};

TEST_F(Device, VibrationControllerReadsRewritesAndSavesTheSetting) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool on;
    };
    // Only a stored 1 means on, and a missing value counts as on. Any other number is off and gets
    // rewritten, so 2 ends up as 0.
    for (const Case& c :
         {Case{"absent", std::nullopt, true}, Case{"1", 1, true}, Case{"0", 0, false}, Case{"2", 2, false}}) {
        SCOPED_TRACE(c.what);
        engine.Prefs().DeleteAll();
        if (c.stored) engine.Prefs().SetInt(VibrationController::VIBRATION_ON, *c.stored);
        // Flushing here clears the pending state, so the later checks for pending changes speak
        // only of the controller's own writes.
        engine.Prefs().Flush();
        engine::GameObject& object = scene.CreateObject("Vibration");
        auto& toggle = object.CreateChild("Toggle").AddComponent<engine::Toggle>();
        // The toggle starts opposite to the expected state, so the controller has to change it.
        // That change must notify exactly once, which authoredListener counts.
        toggle.SetIsOnWithoutNotify(!c.on);
        int authoredListener = 0;
        toggle.OnValueChanged().Add([&](bool) { ++authoredListener; });
        object.AddComponent<VibrationController>().vibrationToggle = toggle;
        Frames(1);
        EXPECT_EQ(toggle.IsOn(), c.on);
        EXPECT_EQ(authoredListener, 1);
        // The fallback of -1 tells a missing key apart from a stored 0.
        EXPECT_EQ(engine.Prefs().GetInt(VibrationController::VIBRATION_ON, -1), c.on ? 1 : 0);
        EXPECT_FALSE(engine.Prefs().HasPendingChanges());

        toggle.SetIsOn(!c.on);
        EXPECT_EQ(engine.Prefs().GetInt(VibrationController::VIBRATION_ON, -1), c.on ? 0 : 1);
        EXPECT_FALSE(engine.Prefs().HasPendingChanges());
        toggle.SetIsOn(c.on);
        EXPECT_EQ(engine.Prefs().GetInt(VibrationController::VIBRATION_ON, -1), c.on ? 1 : 0);
        // The object goes before the next case begins, so that two controllers never share the one
        // key.
        engine.Destroy(object);
        Frames(1);
    }
}

class Pulse : public Device {
protected:
    // Size and duration are set before the first frame because the pulse starts there. That frame
    // has zero length, so the tests count from time zero at scale 1.
    Pulse() {
        object = &scene.CreateObject("Button");
        pulse = &object->AddComponent<ScaleRectTransform>();
        pulse->_maxSize = {1.2f, 1.2f, 1};
        pulse->_duration = 0.5f;
        Frames(1, 0);  // the first frame starts the pulse
    }
    float Scale() const { return object->Rect().localScale.x; }

    engine::GameObject* object = nullptr;
    ScaleRectTransform* pulse = nullptr;
};

TEST_F(Pulse, SwingsLinearlyToTheMaximumAndBack) {
    // Half of the 0.5 s duration gives half of the 0.2 growth, hence 1.1. Ten frames make one
    // swing, and twenty a full cycle back to 1.
    Frames(5);  // 0.25 s
    EXPECT_NEAR(Scale(), 1.1f, 1e-4);
    Frames(5);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4);
    EXPECT_NEAR(object->Rect().localScale.y, 1.2f, 1e-4);
    EXPECT_NEAR(object->Rect().localScale.z, 1.0f, 1e-4);
    Frames(10);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4);
    Frames(10);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4);
}

TEST_F(Pulse, DisableStopsInPlaceAndEnableRestartsFromOne) {
    Frames(3);  // 0.15 s: 1.06
    pulse->SetEnabled(false);
    Frames(4);
    EXPECT_NEAR(Scale(), 1.06f, 1e-4);
    EXPECT_FALSE(pulse->IsPulsing());
    pulse->SetEnabled(true);
    // Read without running a frame: enabling resets the scale at once instead of continuing from
    // 1.06.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Frames(5);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4);
}

TEST_F(Pulse, RepeatedEnableAndDisableLeavesOnePulse) {
    for (int i = 0; i < 3; ++i) {
        pulse->SetEnabled(false);
        pulse->SetEnabled(true);
    }
    object->SetActive(false);
    object->SetActive(true);
    // Each restart must replace the running tween, since two of them would write the same scale.
    EXPECT_EQ(engine.Tweens().RunningCount(), 1u);
    Frames(10);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4);
}

}  // namespace
}  // namespace game
