/*
 * Drives a StrokeSurface with scripted pointer events on a headless application and checks the
 * strokes it records, when it reports a finished drawing, and what it paints. Events go in through
 * the runtime's event system, frames of 0.02 s move time forward, and each finished drawing lands
 * in a list the fixture keeps. Timing tests compare that list before and after the finish delay,
 * while the painting tests read single canvas pixels over a black background. Time only passes
 * through frames, so the results don't depend on the speed of the machine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/stroke/StrokeSurface.h"
#include "engine/ui/Image.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Compares exactly, with no tolerance, so points must come through unchanged; the casts let tests
// write plain integers.
MATCHER_P2(At, x, y, "") {
    return arg.x == static_cast<float>(x) && arg.y == static_cast<float>(y);
}

class StrokeTest : public ::testing::Test {
protected:
    StrokeSurface& MakeSurface() {
        GameObject& go = scene.CreateObject("Drawing");
        go.Rect().StretchToParent();
        auto& s = go.AddComponent<StrokeSurface>();
        s.lineColor = Color::Hex(0x00ff00);
        // push_back copies the strokes, so the tests can still read them after the surface has
        // cleared its own.
        s.DrawingFinished().Add([this](const std::vector<Stroke>& strokes) { drawings.push_back(strokes); });
        return s;
    }
    EventSystem& Events() { return runtime.Events(); }
    void Frame() { engine.Frame(0.02f); }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed steps, which could otherwise add a
        // frame: Run(0.3f) is 15 frames, Run(0.06f) is 3.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) Frame();
    }
    // A press, moves along the points and a release at the last one, handled in one frame.
    void Draw(int id, std::vector<Vec2> points) {
        // The list must not be empty. With one point the loop sends no moves, which leaves a press
        // and release in place: a tap.
        Events().PointerDown(id, points.front());
        for (std::size_t i = 1; i < points.size(); ++i) Events().PointerMove(id, points[i]);
        Events().PointerUp(id, points.back());
        Frame();
    }
    Color Pixel(Vec2 at) {
        // Draws the UI without running an engine frame, so a changed property can be checked with
        // no time passing.
        runtime.Ui().DrawFrame();
        return runtime.GetRenderer().ReadCanvasPixel(at);
    }

    Application app{engine::test::HeadlessConfig()};
    Engine& engine = app.GetEngine();
    Runtime& runtime = app.GetRuntime();
    Scene& scene = engine::test::LoadEmptyScene(engine);
    std::vector<std::vector<Stroke>> drawings;
    // Must stay last: members are initialised in declaration order, and MakeSurface uses the scene
    // and hooks up a callback that fills drawings.
    StrokeSurface& surface = MakeSurface();
};

TEST_F(StrokeTest, DragStepsMakeOneStrokeFinishedOnceAfterTheDelay) {
    // The move within the drag threshold is not a drag step.
    Draw(0, {{100, 100}, {110, 100}, {200, 100}, {300, 150}});
    ASSERT_EQ(surface.Strokes().size(), 1u);
    // The release at (300, 150) repeats the last move and adds no fourth point.
    EXPECT_THAT(surface.Strokes()[0].points, ElementsAre(At(100, 100), At(200, 100), At(300, 150)));

    // With the frame inside Draw this makes 16 frames, 0.32 s since the release; the next three
    // bring it to 0.38 s.
    Run(0.3f);
    EXPECT_TRUE(drawings.empty()) << "still within the finish delay";
    Run(0.06f);
    ASSERT_EQ(drawings.size(), 1u);
    ASSERT_EQ(drawings[0].size(), 1u);
    EXPECT_EQ(drawings[0][0].points.size(), 3u);
    EXPECT_TRUE(surface.Strokes().empty()) << "the surface clears itself";
    Run(1);
    EXPECT_EQ(drawings.size(), 1u);
}

TEST_F(StrokeTest, StrokesStartedWithinTheDelayJoinTheDrawing) {
    surface.finishDelay = 0.2f;
    Draw(0, {{100, 100}, {200, 200}});
    Run(0.1f);
    Draw(0, {{400, 400}});  // a tap
    // The delay counts from the latest release: 9 frames, 0.18 s, have passed since the tap,
    // though 0.3 s since the first stroke ended. Three more frames give 0.24 s, past the 0.2 s
    // delay.
    Run(0.16f);
    EXPECT_TRUE(drawings.empty());
    Run(0.06f);
    ASSERT_EQ(drawings.size(), 1u);
    ASSERT_EQ(drawings[0].size(), 2u);
    EXPECT_THAT(drawings[0][1].points, ElementsAre(At(400, 400))) << "a tap is a stroke of one point";

    Draw(0, {{500, 500}, {600, 600}});
    Run(0.3f);
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[1].size(), 1u) << "after finishing, a new drawing starts";
}

TEST_F(StrokeTest, ADrawingWaitsForEveryPointer) {
    Events().PointerDown(1, {100, 100});
    Events().PointerDown(2, {800, 100});
    Events().PointerMove(1, {100, 300});
    Events().PointerMove(2, {800, 300});
    Events().PointerUp(1, {100, 300});
    Frame();
    EXPECT_TRUE(surface.IsDrawing());
    Run(0.5f);
    EXPECT_TRUE(drawings.empty()) << "pointer 2 is still down";
    Events().PointerUp(2, {800, 300});
    Run(0.4f);
    ASSERT_EQ(drawings.size(), 1u);
    ASSERT_EQ(drawings[0].size(), 2u);
    // Strokes are in the order of their presses, and the interleaved moves each went to their own
    // pointer's stroke.
    EXPECT_EQ(drawings[0][0].pointerId, 1);
    EXPECT_THAT(drawings[0][1].points, ElementsAre(At(800, 100), At(800, 300)));
}

TEST_F(StrokeTest, ClearingOrDisablingDropsTheDrawing) {
    Events().PointerDown(0, {100, 100});
    Events().PointerMove(0, {100, 300});
    Frame();
    // Pointer 0 is still down here, so the move and release below belong to a press whose stroke
    // is gone.
    surface.Clear();
    Events().PointerMove(0, {100, 500});
    Events().PointerUp(0, {100, 500});
    Run(0.5f);
    EXPECT_TRUE(surface.Strokes().empty()) << "the cleared stroke gets no more points";
    EXPECT_TRUE(drawings.empty());

    Draw(0, {{100, 100}, {300, 100}});
    // The stroke is complete and waiting out its delay. No frame runs between the two calls, so
    // switching off and on must itself drop it.
    surface.gameObject().SetActive(false);
    surface.gameObject().SetActive(true);
    Run(0.5f);
    EXPECT_TRUE(drawings.empty());
}

TEST_F(StrokeTest, TrailShowsTheStrokeUntilTheDrawingFinishes) {
    auto& back = scene.CreateObject("Back");
    back.Rect().StretchToParent();
    back.AddComponent<Image>().color = Color::Black();
    // The surface was created first, by the fixture; without this the later background would be
    // drawn over the trail.
    back.SetAsFirstSibling();
    Events().PointerDown(0, {200, 400});
    Events().PointerMove(0, {600, 400});
    Events().PointerMove(0, {600, 800});
    Frame();
    const Color green = Color::Hex(0x00ff00);
    EXPECT_EQ(Pixel({400, 400}), green) << "along the first segment";
    EXPECT_EQ(Pixel({600, 600}), green) << "along the second segment";
    // This point is 200 units from both segments, so a filled shape or a wide line would show up
    // here.
    EXPECT_EQ(Pixel({400, 600}), Color::Black()) << "off the line";

    surface.drawTrail = false;
    EXPECT_EQ(Pixel({400, 400}), Color::Black());
    surface.drawTrail = true;
    Events().PointerUp(0, {600, 800});
    Run(0.4f);
    EXPECT_EQ(drawings.size(), 1u);
    EXPECT_EQ(Pixel({400, 400}), Color::Black());
}

// Where to draw shows while the surface waits for a drawing: tinted and framed, and plain again from the
// press that starts one until it has finished.
TEST_F(StrokeTest, TheIdleTintAndFrameShowOnlyWhileNothingIsDrawn) {
    auto& back = scene.CreateObject("Back");
    back.Rect().StretchToParent();
    back.AddComponent<Image>().color = Color::Black();
    back.SetAsFirstSibling();
    surface.idleColor = Color::Hex(0xff0000).WithAlpha(0.2f);
    // Red at 0.2 alpha over black reads about 0.2 inside and about 0.6 in the frame, sampled one
    // unit from the left edge.
    const Color inside = Pixel({500, 500}), edge = Pixel({1, 500});
    EXPECT_TRUE(surface.IsIdle());
    EXPECT_GT(inside.r, 0.15f);
    EXPECT_LT(inside.r, 0.25f);
    EXPECT_GT(edge.r, 0.55f) << "the frame at three times the tint";
    EXPECT_EQ(inside.g, 0);

    Events().PointerDown(0, {200, 400});
    Frame();
    EXPECT_FALSE(surface.IsIdle());
    EXPECT_EQ(Pixel({500, 500}), Color::Black());
    EXPECT_EQ(Pixel({1, 500}), Color::Black());
    Events().PointerUp(0, {200, 400});
    Run(0.4f);
    EXPECT_EQ(drawings.size(), 1u);
    EXPECT_TRUE(surface.IsIdle());
    EXPECT_EQ(Pixel({500, 500}), inside);
}

// The trail is kept from frame to frame and only grows: what leaves it (a finished drawing, the next
// drawing over kept lines, a clear) must leave the screen too, and a change of colour redraws it.
TEST_F(StrokeTest, TheKeptTrailFollowsEveryChangeOfTheDrawing) {
    auto& back = scene.CreateObject("Back");
    back.Rect().StretchToParent();
    back.AddComponent<Image>().color = Color::Black();
    back.SetAsFirstSibling();
    const Color green = Color::Hex(0x00ff00);
    surface.keepFinishedLines = true;
    Draw(0, {{200, 400}, {600, 400}});
    Run(0.4f);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(Pixel({400, 400}), green) << "the finished lines are kept";
    surface.lineColor = Color::Hex(0x0000ff);
    EXPECT_EQ(Pixel({400, 400}), Color::Hex(0x0000ff)) << "drawn again in the new colour";
    surface.lineColor = green;

    Events().PointerDown(0, {200, 800});
    Events().PointerMove(0, {600, 800});
    Frame();
    EXPECT_EQ(Pixel({400, 400}), Color::Black()) << "the next drawing replaces the kept lines";
    EXPECT_EQ(Pixel({400, 800}), green);
    for (int i = 0; i < 50; ++i) {  // a long stroke, a point a frame: every step is on screen
        Events().PointerMove(0, {600, 800.0f + 10.0f * static_cast<float>(i + 1)});
        Frame();
    }
    // The last move ends at y = 1300, so this is where the final two 10-unit steps meet.
    EXPECT_EQ(Pixel({600, 1290}), green);
    surface.Clear();
    EXPECT_EQ(Pixel({400, 800}), Color::Black()) << "cleared";
    EXPECT_EQ(Pixel({600, 1000}), Color::Black());
}

}  // namespace
}  // namespace engine
