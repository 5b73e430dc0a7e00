/*
 * Renders real widgets headless and compares single pixels with the colours expected there,
 * covering masking, scrolling, the slider's parts and the toggle's checkmark. Probe points use the
 * same canvas coordinates as the widgets' rectangles.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "WidgetFixture.h"
#include "engine/runtime/Runtime.h"
#include "engine/widgets/VerticalLayoutGroup.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

class WidgetRenderTest : public WidgetFixture {
protected:
    RuntimeConfig Headless() const {
        RuntimeConfig config;
        config.platform.headless = true;
        config.platform.windowWidth = 540;
        config.platform.windowHeight = 960;
        config.contentDir = folder.Path();
        config.screenshotDir = folder.Path() / "shots";
        return config;
    }
    // Draws a fresh frame before reading, so a change made just before the call shows without
    // Frames(). The 0.02 tolerance leaves room for rounding in the stored pixel; alpha is not
    // compared.
    void ExpectColor(Vec2 at, Color want) {
        runtime.Ui().DrawFrame();
        Color got = runtime.GetRenderer().ReadCanvasPixel(at);
        EXPECT_NEAR(got.r, want.r, 0.02) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(got.g, want.g, 0.02) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(got.b, want.b, 0.02) << "at " << at.x << "," << at.y;
    }

    // Must be declared before `runtime`, whose initializer calls Headless() and reads this path.
    const test::TempFolder folder{"widget-render"};
    Runtime runtime{engine, Headless()};
};

TEST_F(WidgetRenderTest, WidgetsDrawThroughTheirImages) {
    Box(root, "Backdrop", {0, 0, 1080, 1920}).GetComponent<Image>()->color = Color::Black();
    ScrollRect& scroll = MakeScrollView(root, "List", {100, 200, 624, 1000});
    GameObject& content = *scroll.content.Get();
    content.AddComponent<VerticalLayoutGroup>().fitContentHeight = true;
    for (int i = 0; i < 20; ++i)
        MakeButton(content, "Item", {0, 0, 600, 100}, i % 2 ? Color::Hex(0xff0000) : Color::Hex(0x00ff00));
    Slider& slider = MakeSlider(root, "Volume", {100, 1400, 880, 80});
    slider.SetValue(0.25f);
    Toggle& toggle = MakeToggle(root, "Sound", {100, 1600, 200, 200});
    toggle.SetIsOn(true);
    Frames();

    // Item i starts at 200 + 100 * i, so item 9 covers 1100 to 1200 and, being odd, is red.
    ExpectColor({400, 1150}, Color::Hex(0xff0000));  // item 9, the last one inside the viewport
    ExpectColor({400, 1250}, Color::Black());        // items below are masked
    scroll.SetVerticalNormalizedPosition(0);
    ExpectColor({400, 250}, Color::Hex(0x00ff00));  // item 10 now at the top
    ExpectColor({400, 150}, Color::Black());

    // At 0.25 the handle's centre is at 140 + 800 * 0.25 = 340, with fill to its left and bare
    // track to its right.
    ExpectColor({200, 1440}, widget_colors::kFill);
    ExpectColor({340, 1440}, widget_colors::kHandle);
    ExpectColor({700, 1440}, widget_colors::kTrack);

    ExpectColor({200, 1700}, widget_colors::kFill);  // checkmark shown
    toggle.SetIsOn(false);
    ExpectColor({200, 1700}, widget_colors::kTrack);
}

}  // namespace
}  // namespace engine
