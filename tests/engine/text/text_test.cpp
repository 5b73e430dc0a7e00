/*
 * Checks text labels by drawing solid block characters and reading canvas pixels where they should
 * land. The fixture places labels at fixed canvas rectangles in a headless application, and tests
 * then change a property, draw again and compare the render count to see whether the cached
 * texture was reused. Others cover wrapping, measured size, fonts that cannot be found, and who
 * lets go of textures when a renderer or an engine goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/text/Text.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Full blocks draw solid bars, so where the text lands can be read back pixel by pixel. They are
// three bytes each in UTF-8: read as single bytes they would not draw as blocks.
const std::string kBlocks = "\u2588\u2588\u2588";
const Color kRed = Color::Hex(0xff0000);

// Channels run from 0 to 1, so 0.1 allows about 25 steps of 255. Alpha is not compared.
bool Near(Color got, Color want) {
    return std::abs(got.r - want.r) < 0.1f && std::abs(got.g - want.g) < 0.1f &&
           std::abs(got.b - want.b) < 0.1f;
}

class TextTest : public ::testing::Test {
protected:
    Text& Label(const std::string& name, Rect r, const std::string& value, float size = 120) {
        GameObject& go = scene.CreateObject(name);
        // With anchors and pivot all at (0, 0), the position is the label's upper left corner and
        // sizeDelta its full size, so the rectangle passed in is the one on the canvas.
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
        go.Rect().anchoredPosition = {r.x, r.y};
        go.Rect().sizeDelta = {r.width, r.height};
        Text& text = go.AddComponent<Text>(value, size);
        text.color = kRed;
        return text;
    }
    bool RedAt(Vec2 p) { return Near(runtime.GetRenderer().ReadCanvasPixel(p), kRed); }
    void Draw() { runtime.Ui().DrawFrame(); }

    // Declared before the application, which is given its path, and therefore destroyed after it.
    const test::TempFolder folder{"text"};
    // Attached only by the tests that look at logged errors.
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
    Application app{engine::test::HeadlessConfig(folder.Path(), 540, 960)};
    Engine& engine = app.GetEngine();
    Runtime& runtime = app.GetRuntime();
    Scene& scene = engine::test::LoadEmptyScene(engine);
};

// Column and row name the one cell of a three by three grid in which the blocks must show for this
// alignment.
struct AlignmentCase {
    const char* name;
    TextAlignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

class TextAlignmentTest : public TextTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextAlignmentTest, BlocksLandWhereTheAlignmentPutsThem) {
    const Rect box{100, 200, 880, 600};
    Text& text = Label("Label", box, kBlocks);
    text.alignment = GetParam().alignment;
    Draw();
    // About 250 x 140 units of blocks: they cover the sample point of their own column and row only.
    const float xs[] = {box.x + 25, box.Center().x, box.Right() - 25};
    const float ys[] = {box.y + 60, box.Center().y, box.Bottom() - 60};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // True for exactly one of the nine cells, so blocks that spill into a neighbouring
            // cell fail the test as well.
            const bool expected = column == GetParam().column && row == GetParam().row;
            EXPECT_EQ(RedAt({xs[column], ys[row]}), expected) << "column " << column << " row " << row;
        }
    }
    EXPECT_EQ(text.RenderCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(NinePositions, TextAlignmentTest,
                         ::testing::Values(AlignmentCase{"UpperLeft", TextAlignment::UpperLeft, 0, 0},
                                           AlignmentCase{"UpperCenter", TextAlignment::UpperCenter, 1, 0},
                                           AlignmentCase{"UpperRight", TextAlignment::UpperRight, 2, 0},
                                           AlignmentCase{"MiddleLeft", TextAlignment::MiddleLeft, 0, 1},
                                           AlignmentCase{"MiddleCenter", TextAlignment::MiddleCenter, 1, 1},
                                           AlignmentCase{"MiddleRight", TextAlignment::MiddleRight, 2, 1},
                                           AlignmentCase{"LowerLeft", TextAlignment::LowerLeft, 0, 2},
                                           AlignmentCase{"LowerCenter", TextAlignment::LowerCenter, 1, 2},
                                           AlignmentCase{"LowerRight", TextAlignment::LowerRight, 2, 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TextTest, AlphaReusesTheTextureWhileContentAndColourRenderAgain) {
    Text& text = Label("Label", {100, 200, 880, 400}, kBlocks);
    auto& group = text.gameObject().AddComponent<CanvasGroup>();
    const Vec2 inside{130, 260};
    Draw();
    ASSERT_TRUE(RedAt(inside));
    ASSERT_EQ(text.RenderCount(), 1);

    group.alpha = 0.5f;
    Draw();
    Color faded = runtime.GetRenderer().ReadCanvasPixel(inside);
    // The clear colour has 0x10 in red, about 0.063, so half red over it reads about 0.53.
    EXPECT_NEAR(faded.r, 0.5f + 0.5f * 0x10 / 255.0f, 0.03f);  // half red over the clear colour
    group.alpha = 1;
    text.color.a = 0.25f;
    Draw();
    // The alpha of the text's own colour behaves like the group's: a quarter red over the clear
    // colour reads about 0.30.
    EXPECT_NEAR(runtime.GetRenderer().ReadCanvasPixel(inside).r, 0.25f + 0.75f * 0x10 / 255.0f, 0.03f);
    EXPECT_EQ(text.RenderCount(), 1) << "alpha modulates the texture, it does not render again";

    // Replaces the whole colour, so the alpha of 0.25 goes too and the pixel reads full green.
    // Unlike alpha, a new hue needs a new render.
    text.color = Color::Hex(0x00ff00);
    Draw();
    EXPECT_TRUE(Near(runtime.GetRenderer().ReadCanvasPixel(inside), Color::Hex(0x00ff00)));
    EXPECT_EQ(text.RenderCount(), 2);

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool renders;
    };
    // The changes add up, so their order counts: both size cases rely on the earlier entry that
    // turns wrapping on. A new width can move the line breaks, while a new height cannot.
    const Change changes[] = {
        {"text", [&] { text.SetText(kBlocks + "\u2588"); }, true},
        {"font size", [&] { text.fontSize = 100; }, true},
        {"bold", [&] { text.bold = true; }, true},
        {"alignment of one line", [&] { text.alignment = TextAlignment::MiddleCenter; }, false},
        {"wrap", [&] { text.wrap = true; }, true},
        {"width while wrapped", [&] { text.gameObject().Rect().sizeDelta.x = 600; }, true},
        {"height while wrapped", [&] { text.gameObject().Rect().sizeDelta.y = 300; }, false},
    };
    for (const Change& change : changes) {
        // Counting from just before the change keeps each case independent of how many renders
        // came earlier.
        const int before = text.RenderCount();
        change.apply();
        Draw();
        EXPECT_EQ(text.RenderCount(), before + (change.renders ? 1 : 0)) << change.what;
    }
}

TEST_F(TextTest, WrappingMakesItTallerAndDrawsTheNextLines) {
    const Rect box{100, 100, 300, 1200};
    Text& text = Label("Label", box, "\u2588\u2588 \u2588\u2588 \u2588\u2588", 100);
    Draw();
    const Vec2 oneLine = text.PreferredSize();
    EXPECT_GT(oneLine.x, box.width) << "unwrapped, it overflows its box";
    // One and a half line heights down is the middle of the second line, which is blank until the
    // text wraps.
    const Vec2 secondLine{box.x + 20, box.y + oneLine.y * 1.5f};
    EXPECT_FALSE(RedAt(secondLine));

    text.wrap = true;
    Draw();
    const Vec2 wrapped = text.PreferredSize();
    EXPECT_LE(wrapped.x, box.width);
    // Slightly under three line heights, to leave room for rounding in the line spacing.
    EXPECT_GE(wrapped.y, 2.9f * oneLine.y) << "three words, one a line";
    EXPECT_TRUE(RedAt(secondLine));
    EXPECT_NEAR(text.LastDrawnRect().height, wrapped.y, 0.01f);
}

TEST_F(TextTest, PreferredSizeFollowsTheFontSize) {
    Text& text = Label("Label", {0, 0, 1080, 200}, "Score: 1200", 40);
    // Measured without any draw, so the size must follow the current text and font size by itself.
    Vec2 small = text.PreferredSize();
    text.fontSize = 80;
    Vec2 large = text.PreferredSize();
    EXPECT_GT(small.x, 100);
    // Glyph sizes need not scale exactly, so doubling the font size may give between 1.85 and 2.15
    // times the extent.
    EXPECT_NEAR(large.x / small.x, 2.0f, 0.15f);
    EXPECT_NEAR(large.y / small.y, 2.0f, 0.15f);
    text.SetText("");
    EXPECT_EQ(text.PreferredSize(), (Vec2{0, 0}));
}

TEST_F(TextTest, EmptyOrBlankTextDrawsNothing) {
    for (const char* value : {"", "   ", "\n"}) {
        Text& text = Label(std::string("Label") + value, {100, 200, 880, 400}, value);
        Draw();
        EXPECT_EQ(text.RenderCount(), 0) << "'" << value << "'";
        EXPECT_EQ(text.LastDrawnRect(), Rect{});
        // Each label is removed and a frame run before the next is made, so that only one is under
        // test at a time.
        engine.Destroy(text.gameObject());
        engine.Frame(0.016f);
    }
}

TEST_F(TextTest, MissingFontIsReportedOnceAndDrawsNothingUntilFixed) {
    engine.GetLog().AddSink(sink);
    const std::string missing = (folder.Path() / "fonts" / "NoSuchFace.ttf").string();
    // The flag picks the face: false is the regular one, true the bold one.
    TextSystem::Of(engine).SetFontFile(false, missing);
    Text& first = Label("First", {100, 200, 880, 400}, kBlocks);
    Text& second = Label("Second", {100, 800, 880, 400}, kBlocks);
    Draw();
    // Two labels drawn twice would give four chances to log, yet one entry is expected.
    Draw();
    EXPECT_EQ(sink->Find(LogLevel::Error, missing).size(), 1u);
    // The count without a text filter shows that no other error was logged beside the one naming
    // the file.
    EXPECT_EQ(sink->Find(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(RedAt({130, 260}));
    EXPECT_EQ(first.RenderCount() + second.RenderCount(), 0);
    EXPECT_EQ(first.PreferredSize(), (Vec2{0, 0}));

    // Setting a usable file is enough to recover; the labels themselves are not touched.
    TextSystem::Of(engine).SetFontFile(false, TextSystem::kRegularFontFile);
    Draw();
    EXPECT_TRUE(RedAt({130, 260}));
    EXPECT_TRUE(RedAt({130, 860}));
}

TEST_F(TextTest, MissingBoldFaceOnlyAffectsBoldText) {
    engine.GetLog().AddSink(sink);
    const std::string missing = (folder.Path() / "Bold.ttf").string();
    TextSystem::Of(engine).SetFontFile(true, missing);
    Text& plain = Label("Plain", {100, 200, 880, 400}, kBlocks);
    Text& strong = Label("Strong", {100, 800, 880, 400}, kBlocks);
    strong.bold = true;
    Draw();
    EXPECT_TRUE(RedAt({130, 260}));
    EXPECT_FALSE(RedAt({130, 860}));
    EXPECT_EQ(plain.RenderCount(), 1);
    EXPECT_EQ(sink->Find(LogLevel::Error, missing).size(), 1u);
}

TEST_F(TextTest, ReleasedRendererTexturesAreRenderedAgain) {
    Text& text = Label("Label", {100, 200, 880, 400}, kBlocks);
    Draw();
    TextSystem& system = TextSystem::Of(engine);
    EXPECT_EQ(system.TextureCount(), 1u);
    // Drops the textures while the renderer stays open. Nothing in the text has changed, so the
    // second render below comes only from the lost texture.
    system.ReleaseRenderer(runtime.GetRenderer().Sdl());
    EXPECT_EQ(system.TextureCount(), 0u);
    Draw();
    EXPECT_EQ(text.RenderCount(), 2);
    EXPECT_TRUE(RedAt({130, 260}));
}

TEST_F(TextTest, OneSystemPerEngine) {
    TextSystem& system = TextSystem::Of(engine);
    EXPECT_EQ(&TextSystem::Of(engine), &system);
    Engine other(engine::test::QuietConfig());
    // Find only looks, so a new engine has no text system until Of is first called for it, as on
    // the next line.
    EXPECT_EQ(other.Services().Find<TextSystem>(), nullptr);
    EXPECT_NE(&TextSystem::Of(other), &system);
}

TEST(TextRendererClosing, TexturesGoWithTheirRendererWhicheverGoesFirst) {
    // The engine is built without an application so that a runtime, and its renderer, can close
    // while the engine and its label live on.
    Engine engine{engine::test::QuietConfig()};
    Scene& scene = engine::test::LoadEmptyScene(engine);
    GameObject& label = scene.CreateObject("Label");
    label.Rect().StretchToParent();
    Text& text = label.AddComponent<Text>(kBlocks, 120);
    const RuntimeConfig config = engine::test::HeadlessConfig().runtime;
    {
        Runtime runtime(engine, config);
        runtime.Ui().DrawFrame();
        ASSERT_EQ(TextSystem::Of(engine).TextureCount(), 1u);
    }
    EXPECT_EQ(TextSystem::Of(engine).TextureCount(), 0u) << "released as the renderer closed";
    // A second runtime on the same engine has a new renderer, so the unchanged label must be
    // rendered once more.
    Runtime again(engine, config);
    again.Ui().DrawFrame();
    EXPECT_EQ(text.RenderCount(), 2);

    // A text system that goes first lets go of the renderer it drew with.
    {
        Engine other{engine::test::QuietConfig()};
        Text& stray =
            engine::test::LoadEmptyScene(other).CreateObject("Stray").AddComponent<Text>(kBlocks, 120);
        // Draws by hand with the other engine's renderer, which ties this text system to a
        // renderer that outlives it.
        stray.Draw(again.GetRenderer(), {0, 0, 1080, 400}, 1);
        EXPECT_EQ(TextSystem::Of(other).TextureCount(), 1u);
    }
    // The destroyed system must have removed its own listener; one left behind would be called
    // after its owner is gone.
    EXPECT_EQ(again.GetRenderer().Closing().Count(), 1u) << "only this engine's text system is left";
}

}  // namespace
}  // namespace engine
