/*
 * Feeds pointer events to a GestureDetector in a headless application and checks the results it
 * raises and the lines it leaves on its StrokeSurface. The fixture registers a handler that
 * records each result, draws by sending press, move and release events, and then runs frames so
 * the detector can finish its work. Results are therefore checked after frames have run, not
 * straight after the release.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/stroke/GestureDetector.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/StrokeSurface.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// The detector is declared last because MakeDetector uses `scene`, and its handler writes to
// `empty` and `results`, which must exist by then.
class GestureDetectorTest : public ::testing::Test {
protected:
    GestureDetector& MakeDetector() {
        GameObject& go = scene.CreateObject("DrawArea");
        go.Rect().StretchToParent();
        auto& d = go.AddComponent<GestureDetector>();
        d.Recognized().Add([this](const GestureResult& result) {
            // Both lists grow together, so the same index in each belongs to the same drawing.
            empty.push_back(result.IsEmpty());
            results.push_back(result);
        });
        auto patterns = std::make_shared<GesturePatterns>();
        // The braces nest as samples, strokes and points: each pattern here has one sample of one
        // stroke.
        patterns->patterns.push_back({"v", {{{{0, 0}, {50, 100}, {100, 0}}}}});
        patterns->patterns.push_back({"line", {{{{0, 0}, {100, 0}}}}});
        d.SetPatterns(std::move(patterns));
        return d;
    }
    void Frame() { engine.Frame(0.02f); }
    void Run(float seconds) {
        // The small margin absorbs float drift: 50 steps of 0.02 may add up to just under 1, and
        // without it Run(1) could run a 51st frame.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) Frame();
    }
    // Needs at least one point. The whole stroke arrives between two frames, and the frame at the
    // end lets the engine act on it.
    void Draw(std::vector<Vec2> points) {
        runtime.Events().PointerDown(0, points.front());
        for (std::size_t i = 1; i < points.size(); ++i) runtime.Events().PointerMove(0, points[i]);
        runtime.Events().PointerUp(0, points.back());
        Frame();
    }

    Application app{engine::test::HeadlessConfig()};
    Engine& engine = app.GetEngine();
    Runtime& runtime = app.GetRuntime();
    Scene& scene = engine::test::LoadEmptyScene(engine);
    std::vector<bool> empty;
    std::vector<GestureResult> results;
    GestureDetector& detector = MakeDetector();
};

TEST_F(GestureDetectorTest, RaisesOneResultPerDrawingAndKeepsItsLinesUntilCleared) {
    StrokeSurface& surface = detector.Surface();
    EXPECT_EQ(detector.gameObject().GetComponent<StrokeSurface>(), &surface) << "the surface it added";
    // Five points over 400 x 200 units against a sample of three points over 100 x 100: neither
    // place, size nor number of points has to agree.
    Draw({{300, 600}, {400, 700}, {500, 800}, {600, 700}, {700, 600}});
    Run(1);
    // Asserted, because the lines below index into the lists.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(empty[0]);
    EXPECT_EQ(results[0].patternId, "v");
    EXPECT_GT(results[0].score, 0.9f);
    EXPECT_EQ(surface.FinishedLines().size(), 1u) << "the drawing stays shown";
    detector.ClearLines();
    EXPECT_TRUE(surface.FinishedLines().empty());

    // A drawing of no pattern is the one empty result; its lines stay until the next press.
    Draw({{300, 600}, {700, 600}, {300, 700}, {700, 700}, {300, 800}, {700, 800}, {300, 600}});
    Run(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(empty[1]) << results[1].patternId << " " << results[1].score;
    EXPECT_EQ(surface.FinishedLines().size(), 1u);
    runtime.Events().PointerDown(0, {500, 500});
    Frame();
    // Checked before the release: the press by itself clears the old lines.
    EXPECT_TRUE(surface.FinishedLines().empty());
    runtime.Events().PointerUp(0, {500, 500});
    Run(1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(empty[2]) << "a tap has no extent";
}

TEST_F(GestureDetectorTest, ScoresUnderTheThresholdAreTheEmptyResult) {
    // Above 1, so even the V that scores over 0.9 in the test before is turned down. The handler
    // is still called, with an empty result.
    detector.acceptThreshold = 1.01f;
    Draw({{300, 600}, {400, 700}, {500, 800}, {600, 700}, {700, 600}});
    Run(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(empty[0]);

    // With the threshold at 0 no score is too low, so the empty result below comes from the
    // missing patterns.
    detector.acceptThreshold = 0;
    detector.SetPatterns(nullptr);
    Draw({{300, 600}, {400, 700}, {500, 800}});
    Run(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(empty[1]) << "without patterns nothing matches";
}

}  // namespace
}  // namespace engine
