/*
 * Drives a scroll view with simulated fingers, wheel steps and scrollbar moves, and checks where
 * the content lands. Input goes through the fixture's pointer helpers or the event system,
 * Frames() lets layout and coasting advance, and the results are read as the content's top
 * relative to the viewport, the normalized position and the recorded change events. With 20 items
 * the content is 2000 high in a 1000-high viewport, so it can travel 1000: a top of -300 reads as
 * 1 - 300/1000 = 0.7.
 */
#include <gtest/gtest.h>

#include <limits>

#include "WidgetFixture.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Scrollbar.h"
#include "engine/widgets/VerticalLayoutGroup.h"

namespace engine {
namespace {

// A 600 x 1000 viewport at (100, 200) with a 24-wide scrollbar to its right, over a list of 100-high
// items stacked by a fitted vertical layout group.
class ScrollRectTest : public WidgetFixture {
protected:
    ScrollRectTest() {
        list.fitContentHeight = true;
        list.childControlWidth = true;
        scroll.OnValueChanged().Add([this](Vec2 p) { positions.push_back(p.y); });
        SetItemCount(20);
    }
    // Grows or shrinks the list at its end, then runs frames so that the layout refits the content
    // height. Pointers leave `items` together with their destroyed objects, so none dangles.
    void SetItemCount(int count) {
        while (static_cast<int>(items.size()) > count) {
            engine.Destroy(items.back()->gameObject());
            items.pop_back();
        }
        while (static_cast<int>(items.size()) < count)
            items.push_back(&MakeButton(Content(), "Item " + std::to_string(items.size()), {0, 0, 600, 100}));
        Frames();
    }
    GameObject& Content() { return *scroll.content.Get(); }
    float ContentTop() { return Content().Rect().WorldRect().Top() - 200; }  // relative to the viewport
    Scrollbar& Bar() { return *scroll.verticalScrollbar.Get(); }
    // Presses, passes the drag threshold, then moves the finger by `dy` over `frames` frames.
    void Swipe(float dy, int frames, bool release = true) {
        Vec2 p{400, 700};
        Press(p);
        // The 20 units that start the drag are not part of dy, so a swipe of -300 moves the
        // content 300 although the finger travels 320.
        p.y -= dy > 0 ? -20 : 20;
        MoveTo(p);  // the drag starts here; the content follows from now on
        for (int i = 0; i < frames; ++i) {
            p.y += dy / static_cast<float>(frames);
            MoveTo(p);
        }
        if (release) Release(p);
    }

    // Must stay declared before `list`, whose initializer reaches the content through `scroll`.
    ScrollRect& scroll = MakeScrollView(root, "List", {100, 200, 624, 1000});
    VerticalLayoutGroup& list = Content().AddComponent<VerticalLayoutGroup>();
    std::vector<Button*> items;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, StartsAtTheTopAndFollowsTheFingerWithinBounds) {
    EXPECT_FLOAT_EQ(Content().Rect().Size().y, 2000);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    scroll.inertia = false;

    Swipe(-300, 3, false);
    EXPECT_NEAR(ContentTop(), -300, 1e-3);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.7f, 1e-5);
    MoveTo({400, -3000});
    EXPECT_NEAR(ContentTop(), -1000, 1e-3) << "the content's bottom stops at the viewport's bottom";
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);
    Release({400, -3000});

    Swipe(5000, 2);
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    ASSERT_GE(positions.size(), 3u);
    EXPECT_NEAR(positions[0], 0.9f, 1e-5);
    EXPECT_FLOAT_EQ(positions.back(), 1);
    for (float p : positions) EXPECT_TRUE(p >= 0 && p <= 1) << p;
}

TEST_F(ScrollRectTest, ItemsClickOnTapButADragOverThemScrolls) {
    int clicks = 0;
    items[0]->OnClick().Add([&] { ++clicks; });
    Tap({400, 250});
    EXPECT_EQ(clicks, 1);
    scroll.inertia = false;
    Drag({400, 250}, {400, 50});  // the drag starts at the first step, 40 up
    EXPECT_EQ(clicks, 1);
    // The finger travels 200, less the 40 that started the drag.
    EXPECT_NEAR(ContentTop(), -160, 1e-3);
    EXPECT_FALSE(items[0]->IsPressed());
}

TEST_F(ScrollRectTest, WheelStepsAndClamps) {
    events.Scroll({400, 600}, {0, -1});  // towards the user: further down the list
    Frames();
    // One wheel unit moves the content 120, so the half step below adds 60, and 3 units back ask
    // for 360 and are clamped at the top.
    EXPECT_NEAR(ContentTop(), -120, 1e-3);
    events.Scroll({400, 600}, {0, -0.5f});
    Frames();
    EXPECT_NEAR(ContentTop(), -180, 1e-3);
    events.Scroll({400, 600}, {0, 3});
    Frames();
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
    events.Scroll({900, 600}, {0, -1});  // outside the list
    Frames();
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
}

TEST_F(ScrollRectTest, FlingCoastsDeceleratingAndComesToRest) {
    SetItemCount(100);  // 10000 high: room to coast
    // 60 units in each of 10 frames; at 3600 units/s a frame lasts 1/60 s, so the 60 frames below
    // make one second.
    Swipe(-600, 10);
    const float released = ContentTop();
    const float v0 = scroll.Velocity();
    ASSERT_LT(v0, -1000) << "an upward swipe of 3600 units/s leaves the content moving up";
    Frames(60);
    EXPECT_LT(ContentTop(), released - 500);
    EXPECT_NEAR(scroll.Velocity() / v0, 0.135, 1e-3) << "speed left after one second";

    engine.SetTimeScale(0);  // paused game: lists still coast
    const float beforePause = ContentTop();
    Frames(5);
    EXPECT_LT(ContentTop(), beforePause);
    engine.SetTimeScale(1);

    Frames(600);
    // Exponential decay alone would still leave a tiny speed after ten seconds, so an exact 0
    // needs a cut-off below which the speed is dropped.
    EXPECT_EQ(scroll.Velocity(), 0);
    const float rest = ContentTop();
    Frames(10);
    EXPECT_EQ(ContentTop(), rest);
    // The end of the travel is at 1000 - 10000 = -9000; stopping short of it shows that the
    // slowdown, not the boundary, ended the motion.
    EXPECT_GT(rest, -9000);
}

TEST_F(ScrollRectTest, FlingStopsDeadAtTheEndAndNoInertiaStopsAtRelease) {
    Swipe(-900, 5);
    Frames(120);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);
    EXPECT_NEAR(ContentTop(), -1000, 1e-3);
    EXPECT_EQ(scroll.Velocity(), 0);

    scroll.SetVerticalNormalizedPosition(1);
    scroll.inertia = false;
    Swipe(-300, 5);
    const float released = ContentTop();
    Frames(30);
    EXPECT_EQ(ContentTop(), released);
}

TEST_F(ScrollRectTest, NormalizedPositionMapsTopToOneAndShortContentStaysAtTheTop) {
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Content().Rect().WorldRect().Bottom(), 1200, 1e-3);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentTop(), -500, 1e-3);
    scroll.SetVerticalNormalizedPosition(7);
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
    // One event for each call that moved the content, carrying the clamped value: 7 arrives as 1.
    EXPECT_EQ(positions, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_THROW(scroll.SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);

    // Removing items while at the bottom keeps the content's bottom at the viewport's.
    scroll.SetVerticalNormalizedPosition(0);
    // 1500 high leaves 500 of travel, so the bottom is now at a top of -500.
    SetItemCount(15);
    EXPECT_NEAR(ContentTop(), -500, 1e-3);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);

    // At 400 high the content fits the viewport and there is no travel to divide by; the position
    // reads 1, and neither setting 0 nor swiping moves it.
    SetItemCount(4);
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    scroll.SetVerticalNormalizedPosition(0);
    Swipe(-300, 3);
    Frames(30);
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
    EXPECT_FLOAT_EQ(Bar().Size(), 1);
}

TEST_F(ScrollRectTest, ScrollbarAndScrollRectKeepInStepBothWays) {
    GameObject& handle = *Bar().handleRect.Get();
    // Handle size is viewport over content, 1000/2000, and the handle takes that share of the
    // 1000-high track.
    EXPECT_FLOAT_EQ(Bar().Size(), 0.5f);
    EXPECT_FLOAT_EQ(Bar().Value(), 1);
    EXPECT_EQ(handle.Rect().WorldRect(), (Rect{700, 200, 24, 500}));

    scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(Bar().Value(), 0.25f);
    // The handle is 500 high, so its top has 500 of track to move in: 200 + (1 - 0.25) * 500.
    EXPECT_NEAR(handle.Rect().WorldRect().Top(), 575, 1e-3);

    // Dragging the handle, grabbed 25 below its top, scrolls the list.
    Press({712, 600});
    MoveTo({712, 225});
    EXPECT_FLOAT_EQ(Bar().Value(), 1);
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
    // Held 25 below its top, the handle now starts at 450, halfway along its travel from 200 to
    // 700.
    MoveTo({712, 475});
    Release({712, 475});
    EXPECT_NEAR(Bar().Value(), 0.5f, 1e-5);
    EXPECT_NEAR(ContentTop(), -500, 1e-3);
    EXPECT_NEAR(positions.back(), 0.5f, 1e-5);

    // Pressing the track below the handle brings the handle there.
    Tap({712, 1150});
    EXPECT_FLOAT_EQ(Bar().Value(), 0);
    EXPECT_NEAR(ContentTop(), -1000, 1e-3);

    // And scrolling the list moves the handle.
    events.Scroll({400, 600}, {0, 1});
    Frames();
    // One step up from the bottom is -1000 + 120 = -880, and 1 - 880/1000 = 0.12.
    EXPECT_NEAR(Bar().Value(), 0.12f, 1e-5);

    // More content makes the handle smaller.
    SetItemCount(40);
    EXPECT_FLOAT_EQ(Bar().Size(), 0.25f);
    EXPECT_NEAR(handle.Rect().WorldRect().height, 250, 1e-3);

    // Swapped for another scrollbar: only the new one drives the list from then on.
    Scrollbar& first = Bar();
    Scrollbar& second = MakeScrollbar(root, "Second", {800, 200, 24, 1000});
    scroll.verticalScrollbar = &second;
    Frames();
    EXPECT_FLOAT_EQ(second.Size(), 0.25f);
    const float before = ContentTop();
    first.SetValue(1);
    EXPECT_EQ(ContentTop(), before);
    second.SetValue(1);
    EXPECT_NEAR(ContentTop(), 0, 1e-3);
}

TEST_F(ScrollRectTest, ContentOutsideTheViewportIsReportedOnce) {
    GameObject& stray = root.CreateChild("Stray");
    scroll.content = &stray;
    Frames(5);
    events.Scroll({400, 600}, {0, -1});
    Frames();
    auto errors = logSink->Find(LogLevel::Error, "content 'Stray' is not a child of its viewport 'Viewport'");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.at(0).message.find("Scroll rect 'List'"), std::string::npos);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
}

}  // namespace
}  // namespace engine
