/*
 * Checks how an object's Rect() turns anchors, pivot, size, offset and scale into a world
 * rectangle, and how points map between world and local space. The tests build small trees in a
 * scene of the fixture's own engine and compare against numbers worked out for a canvas of 1080 by
 * 1920. Y grows downwards, so an anchor y of 1 is the bottom edge.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace engine::test {
namespace {

class Layout : public ::testing::Test {
protected:
    static Scene& MainScene(Engine& e) {
        e.Scenes().Register("Main", [](Scene&) {});
        return e.Scenes().LoadScene("Main");
    }
    Engine engine{QuietConfig()};
    // Must stay below engine: members are built in declaration order and this initialiser uses it.
    Scene& scene = MainScene(engine);
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(Layout, StretchedRootFillsTheCanvas) {
    auto& root = scene.CreateObject("Canvas");
    root.Rect().StretchToParent();
    ExpectRect(root.Rect().WorldRect(), 0, 0, 1080, 1920);
}

TEST_F(Layout, AnchorsPivotAndOffsets) {
    auto& panel = scene.CreateObject("Panel");
    panel.Rect().StretchToParent();
    // Under stretched anchors sizeDelta is added to the parent's size: 1080 - 80 = 1000, split
    // evenly into 40 on each side.
    panel.Rect().sizeDelta = {-80, -120};  // 40 / 60 margins
    ExpectRect(panel.Rect().WorldRect(), 40, 60, 1000, 1800);

    auto& button = panel.CreateChild("Button");
    button.Rect().SetAnchor({0.5f, 1});  // bottom centre, pivot there too
    button.Rect().SetSize({200, 100});
    // The panel's bottom centre is (540, 1860); 20 up gives 1840, so the top is 1740 and the left
    // 440.
    button.Rect().anchoredPosition = {0, -20};
    ExpectRect(button.Rect().WorldRect(), 440, 1740, 200, 100);

    auto& bar = panel.CreateChild("Bar");
    bar.Rect().anchorMin = {0, 0};
    bar.Rect().anchorMax = {1, 0};
    bar.Rect().pivot = {0, 0};
    bar.Rect().sizeDelta = {0, 50};
    ExpectRect(bar.Rect().WorldRect(), 40, 60, 1000, 50);
}

TEST_F(Layout, ScaleActsAroundThePivotAndReachesChildren) {
    auto& box = scene.CreateObject("Box");
    box.Rect().SetSize({200, 200});  // centred on the canvas
    // The pivot stays at (540, 960) while 200 becomes 400, so the left edge is 540 - 200 = 340.
    box.Rect().localScale = {2, 2, 1};
    ExpectRect(box.Rect().WorldRect(), 340, 760, 400, 400);
    auto& inner = box.CreateChild("Inner");
    inner.Rect().StretchToParent();
    ExpectRect(inner.Rect().WorldRect(), 340, 760, 400, 400);
    // Local units are unscaled and start at the top left corner: (540 - 340) / 2 = 100.
    Vec2 local = inner.Rect().WorldToLocal({540, 960});
    EXPECT_FLOAT_EQ(local.x, 100);
    EXPECT_FLOAT_EQ(local.y, 100);
    Vec2 back = inner.Rect().LocalToWorld(local);
    EXPECT_FLOAT_EQ(back.x, 540);
    EXPECT_FLOAT_EQ(back.y, 960);
}

TEST_F(Layout, SetSizeUnderStretchedAnchors) {
    auto& parent = scene.CreateObject("P");
    parent.Rect().SetSize({500, 300});
    auto& child = parent.CreateChild("C");
    child.Rect().StretchToParent();
    // The parent is 500 wide, so a width of 400 is stored as 400 - 500 = -100.
    child.Rect().SetSize({400, 300});
    EXPECT_FLOAT_EQ(child.Rect().sizeDelta.x, -100);
    EXPECT_FLOAT_EQ(child.Rect().Size().x, 400);
}

}  // namespace
}  // namespace engine::test
