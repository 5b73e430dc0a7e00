/*
 * Checks a slider's value, its change events and the position of its fill and handle, both when
 * set from code and when dragged. The fixture records each change event, and At() turns a
 * normalized value into the point where the handle's centre belongs, so tests can aim presses and
 * check the handle with the same formula. At(0.25) is x = 140 + 800 * 0.25 = 340, on the slider's
 * middle line at y = 540.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WidgetFixture.h"
#include "engine/widgets/Slider.h"

namespace engine {
namespace {

// The factory slider's handle centre runs from x = 140 (min) to x = 940 (max).
class SliderTest : public WidgetFixture {
protected:
    SliderTest() {
        slider.OnValueChanged().Add([this](float v) { changes.push_back(v); });
        Frames();
    }
    static Vec2 At(float normalized) { return {140 + 800 * normalized, 540}; }
    Rect HandleRect() { return slider.handleRect->Rect().WorldRect(); }

    Slider& slider = MakeSlider(root, "Volume", {100, 500, 880, 80});
    std::vector<float> changes;
};

TEST_F(SliderTest, SetValueNotifiesOnceOnChangeAndWithoutNotifyNever) {
    slider.SetValueWithoutNotify(0.3f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.3f);
    EXPECT_TRUE(changes.empty());
    slider.SetValue(0.3f);
    EXPECT_TRUE(changes.empty());
    slider.SetValue(0.6f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0], 0.6f);
    // Fill and handle follow without waiting for a frame.
    EXPECT_FLOAT_EQ(slider.fillRect->Rect().anchorMax.x, 0.6f);
    EXPECT_NEAR(HandleRect().Center().x, At(0.6f).x, 1e-3);
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedToTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, want, normalized;
    };
    // A value ends up inside the range and, with whole numbers, on an integer inside it: for
    // 0.5..2.5, 2.6 becomes 2 rather than 3, and (2 - 0.5) / 2 = 0.75. In the empty range 2..2 the
    // normalized value is 0, not a division by zero.
    const Case cases[] = {
        {0, 10, false, -5, 0, 0},     {0, 10, false, 15, 10, 1},          {0, 10, false, 3.3f, 3.3f, 0.33f},
        {0, 10, true, 3.6f, 4, 0.4f}, {0, 10, true, 3.4f, 3, 0.3f},       {-1, 1, false, 0, 0, 0.5f},
        {2, 2, false, 7, 2, 0},       {0.5f, 2.5f, true, 2.6f, 2, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
        // Between these two assignments the range can be upside down, as when min becomes 2 while
        // max is still 1, so nothing is read until both are set.
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.want);
        EXPECT_NEAR(slider.NormalizedValue(), c.normalized, 1e-6);
    }
    // Narrowing the range shows in the value at once.
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = false;
    slider.SetValue(8);
    slider.maxValue = 5;
    // No SetValue call follows the new maximum, yet 8 must already read as 5; the fill gets a
    // frame to follow.
    EXPECT_FLOAT_EQ(slider.Value(), 5);
    Frames();
    EXPECT_FLOAT_EQ(slider.fillRect->Rect().anchorMax.x, 1);
}

TEST_F(SliderTest, NotANumberIsRefusedNamingTheSlider) {
    slider.SetValue(0.4f);
    try {
        slider.SetValue(std::numeric_limits<float>::quiet_NaN());
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("slider 'Volume'"), std::string::npos) << e.what();
    }
    // The refused call must leave the previous value in place.
    EXPECT_FLOAT_EQ(slider.Value(), 0.4f);
}

TEST_F(SliderTest, PressJumpsToTheFingerAndDraggingCarriesTheValue) {
    Press(At(0.25f));
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-5);
    ASSERT_EQ(changes.size(), 1u);
    MoveTo(At(0.5f));
    MoveTo(At(0.75f));
    EXPECT_NEAR(slider.Value(), 0.75f, 1e-5);
    MoveTo({2000, 700});  // off the slider, past the end
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    Release({2000, 700});
    MoveTo(At(0.1f));  // hovering after release moves nothing
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    // 0.25, 0.5, 0.75 and the clamped 1; the hovering move adds none.
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_NEAR(HandleRect().Center().x, At(1).x, 1e-3);
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreDoesNotJump) {
    slider.SetValueWithoutNotify(0.5f);
    Press({At(0.5f).x + 30, 540});  // on the handle, right of its centre
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_TRUE(changes.empty());
    MoveTo({At(0.5f).x + 130, 540});
    // The 30-unit grab offset is kept: 670 - 30 = 640, and (640 - 140) / 800 = 0.625.
    EXPECT_NEAR(slider.Value(), 0.625f, 1e-5);
    Release({At(0.5f).x + 130, 540});
}

TEST_F(SliderTest, WholeNumbersSnapWhileDragging) {
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // Lands on the track, so the value comes straight from the finger: 3.3 rounds to 3, and 3.6
    // below to 4.
    Press(At(0.33f));
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    MoveTo(At(0.36f));
    EXPECT_FLOAT_EQ(slider.Value(), 4);
    Release(At(0.36f));
    EXPECT_EQ(changes, (std::vector<float>{3, 4}));
}

TEST_F(SliderTest, NotInteractableIgnoresPressAndDrag) {
    slider.SetValueWithoutNotify(0.5f);
    slider.interactable = false;
    Drag(At(0.1f), At(0.9f));
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);

    // Going non-interactable mid-drag stops it there.
    slider.interactable = true;
    Press(At(0.2f));
    slider.interactable = false;
    MoveTo(At(0.8f));
    Release(At(0.8f));
    EXPECT_NEAR(slider.Value(), 0.2f, 1e-5);
}

}  // namespace
}  // namespace engine
