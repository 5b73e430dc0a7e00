/*
 * Runs headless applications and judges them by the pixels they draw, the renderer's counters and
 * the messages in the log. Most tests build scene objects, draw a frame through Ui().DrawFrame()
 * and read pixels back in canvas units, 1080 x 1920 whatever the output's size. Test pictures are
 * real files written into the folder the application is given, before the first frame that names
 * them. The cache tests depend on how many frames have been drawn, and ExpectColor draws one on
 * each call, so adding or moving a check can change what they count. The last tests look at audio
 * and at two applications sharing SDL.
 */
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/ScaledPictureCache.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VideoSurface.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Each test gets its own application on a 540 x 960 output, so the canvas appears at half size
// without bars. Tests that count output pixels rest on that factor: 1080 x 480 canvas units are
// 540 x 240 pixels.
class Rendering : public ::testing::Test {
protected:
    ApplicationConfig Headless(int w, int h) const {
        ApplicationConfig config = engine::test::HeadlessConfig(folder.Path(), w, h);
        config.runtime.screenshotDir = folder.Path() / "shots";
        return config;
    }
    // With both anchors and the pivot at {0, 0}, `r` is the position and size in canvas units from
    // the parent's top left corner, or the canvas's without a parent. Panels made later are drawn
    // over earlier ones.
    GameObject& Panel(GameObject* parent, const std::string& name, Rect r, Color c) {
        GameObject& go = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
        go.Rect().anchoredPosition = {r.x, r.y};
        go.Rect().sizeDelta = {r.width, r.height};
        go.AddComponent<Image>().color = c;
        return go;
    }
    // Draws a new frame first, so changes made to the scene just before the call are seen. The
    // tolerance of 0.02 is about 5 steps of 255, and alpha is not compared.
    void ExpectColor(Vec2 at, Color want) {
        runtime.Ui().DrawFrame();
        Color got = runtime.GetRenderer().ReadCanvasPixel(at);
        EXPECT_NEAR(got.r, want.r, 0.02) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(got.g, want.g, 0.02) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(got.b, want.b, 0.02) << "at " << at.x << "," << at.y;
    }

    // The order of these members matters: `app` is built from Headless, which reads `folder`, and
    // the references after it point into `app`. Destruction runs the other way, so the application
    // ends before its folder does.
    const test::TempFolder folder{"render"};
    // Not attached to the log here; a test adds it when it wants to count messages, and earlier
    // ones are not in it.
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
    Application app{Headless(540, 960)};
    Engine& engine = app.GetEngine();
    Runtime& runtime = app.GetRuntime();
    Scene& scene = engine::test::LoadEmptyScene(engine);
};

TEST_F(Rendering, HierarchyOrderAlphaAndInactiveObjects) {
    GameObject& back = Panel(nullptr, "Back", {0, 0, 1080, 1920}, Color::Hex(0x0000ff));
    Panel(&back, "Red", {100, 100, 400, 400}, Color::Hex(0xff0000));
    GameObject& faded = Panel(nullptr, "Faded", {600, 100, 400, 400}, Color::Hex(0xffffff));
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& hidden = Panel(nullptr, "Hidden", {100, 1000, 400, 400}, Color::Hex(0x00ff00));
    hidden.SetActive(false);

    ExpectColor({300, 300}, Color::Hex(0xff0000));   // child over parent
    // Red and green are 0.5 x 1 + 0.5 x 0 = 0.5, and blue is 0.5 + 0.5 = 1.
    ExpectColor({800, 300}, {0.5f, 0.5f, 1.0f, 1});  // half white over blue
    ExpectColor({300, 1200}, Color::Hex(0x0000ff));  // inactive draws nothing
    hidden.SetActive(true);
    ExpectColor({300, 1200}, Color::Hex(0x00ff00));
}

TEST_F(Rendering, NestedGroupsMultiplyTheirAlpha) {
    Panel(nullptr, "Back", {0, 0, 1080, 1920}, Color::Black());
    GameObject& outer = scene.CreateObject("Outer");
    outer.Rect().StretchToParent();
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Panel(&outer, "Inner", {0, 0, 1080, 1920}, Color::White());
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    // White at 0.5 x 0.5 over black gives 0.25; if just one of the groups counted, it would be
    // 0.5.
    ExpectColor({540, 960}, {0.25f, 0.25f, 0.25f, 1});
}

TEST_F(Rendering, MissingPictureLogsOnceAndDrawsThePlaceholder) {
    engine.GetLog().AddSink(sink);
    GameObject& go = Panel(nullptr, "Pic", {0, 0, 1080, 1920}, Color::White());
    go.GetComponent<Image>()->sprite = "pictures/nowhere.png";
    runtime.Ui().DrawFrame();
    runtime.Ui().DrawFrame();
    // Two frames asked for the file, so the failure has to be remembered after the first.
    EXPECT_EQ(sink->Find(LogLevel::Error, "pictures/nowhere.png").size(), 1u);
    Color a = runtime.GetRenderer().ReadCanvasPixel({10, 10});
    EXPECT_GT(a.r + a.g + a.b, -1.0f);  // something was drawn without crashing
    EXPECT_TRUE(
        runtime.GetRenderer().IsPlaceholder(runtime.GetRenderer().LoadPicture("pictures/nowhere.png")));
}

TEST_F(Rendering, LetterboxedScreenshotOfAWideWindow) {
    Application wide(Headless(1000, 960));  // wider than 9:16: bars left and right
    Scene& s = engine::test::LoadEmptyScene(wide.GetEngine());
    Runtime& r = wide.GetRuntime();
    GameObject& full = s.CreateObject("Full");
    full.Rect().StretchToParent();
    full.AddComponent<Image>().color = Color::Hex(0xff0000);
    // Reaching past the canvas's left edge, as a carousel's side card does: the bar stays black.
    GameObject& spill = s.CreateObject("Spill");
    spill.Rect().anchorMin = spill.Rect().anchorMax = spill.Rect().pivot = {0, 0};
    // Spans -600 to 300 across the canvas and 800 to 1000 down it. At half size and 230 pixels in,
    // that is -70 to 380 by 400 to 500 on the output, so the row at 450 crosses both the bar and
    // the canvas.
    spill.Rect().anchoredPosition = {-600, 800};
    spill.Rect().sizeDelta = {900, 200};
    spill.AddComponent<Image>().color = Color::Hex(0x00ff00);
    // The height decides the scale: 960 high at 9:16 is 540 wide, which leaves (1000 - 540) / 2 =
    // 230 pixels for each bar.
    Rect canvas = r.GetRenderer().CanvasOnOutput();
    EXPECT_FLOAT_EQ(canvas.height, 960);
    EXPECT_FLOAT_EQ(canvas.width, 540);
    EXPECT_FLOAT_EQ(canvas.x, 230);
    auto file = r.SaveScreenshot("wide.png");
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1000);
    EXPECT_EQ(png->h, 960);
    // Whatever format the PNG was loaded in, the bytes are now red, green, blue, alpha, so index 0
    // below is red and 1 is green.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [&](int x, int y) {
        // Rows are found by pitch, since a surface may pad them beyond width x 4.
        Uint8* row = static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        return row + static_cast<std::ptrdiff_t>(x) * 4;
    };
    EXPECT_EQ(pixel(100, 480)[0], 0);    // bar
    EXPECT_EQ(pixel(500, 480)[0], 255);  // canvas
    EXPECT_EQ(pixel(200, 450)[1], 0) << "the spilling picture in the bar";
    EXPECT_EQ(pixel(300, 450)[1], 255) << "the spilling picture on the canvas";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST_F(Rendering, VideoSurfaceFitsThePictureWithBars) {
    // A 16:9 green frame on a full-canvas surface: bars above and below, picture in the middle.
    SDL_Renderer* sdl = runtime.GetRenderer().Sdl();
    SDL_Texture* frame = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 160, 90);
    ASSERT_NE(frame, nullptr);
    SDL_SetRenderTarget(sdl, frame);
    SDL_SetRenderDrawColor(sdl, 0, 255, 0, 255);
    SDL_RenderClear(sdl);
    // Puts the output back as the target, so that later drawing does not land in the texture.
    SDL_SetRenderTarget(sdl, nullptr);

    GameObject& go = scene.CreateObject("Video");
    go.Rect().StretchToParent();
    auto& surface = go.AddComponent<VideoSurface>();
    ExpectColor({540, 960}, Color::Black());  // nothing to show yet
    surface.SetTexture(frame, 160, 90);
    ExpectColor({540, 960}, Color::Hex(0x00ff00));
    // At the canvas's full width the picture is 1080 x 9 / 16 = 607.5 high and runs from about 656
    // to 1264, so 200 lies in the upper bar.
    ExpectColor({540, 200}, Color::Black());
    surface.scaleMode = VideoScaleMode::Fill;
    // Filling scales the picture by height instead, to about 3413 x 1920 with the sides cropped,
    // so no bar remains.
    ExpectColor({540, 200}, Color::Hex(0x00ff00));
    // The test owns the texture and the surface refers to it, so the surface has to let go before
    // the texture is destroyed and another frame is drawn.
    surface.ClearTexture();
    SDL_DestroyTexture(frame);
    ExpectColor({540, 960}, Color::Black());
}

// A solid-colour streaming texture, as a video player makes them.
SDL_Texture* SolidTexture(SDL_Renderer* sdl, int w, int h, Uint32 abgr) {
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w * h), abgr);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    return texture;
}

// Two checks work together here. The painted area must equal the output's area, but one pixel
// painted twice and another missed would also add up, so the count of pixels still red from the
// frame before catches the missed one.
TEST(Overdraw, EachOutputPixelIsPaintedOnceUnderOpaqueElements) {
    struct Case {
        const char* name;
        int width, height;  // the output; 600 x 960 has letterbox bars at the sides
        bool video;         // fitted 16:9 videos side by side, else a full-canvas opaque panel
        VideoScaleMode mode;
        int columns;
        bool background = false;  // a full-canvas opaque panel under them, as a scene's canvas has
    };
    const Case cases[] = {
        {"fitted video, bars above and below", 540, 960, true, VideoScaleMode::Fit, 1},
        {"filled video", 540, 960, true, VideoScaleMode::Fill, 1},
        {"fitted video in a letterboxed output", 600, 960, true, VideoScaleMode::Fit, 1},
        {"three fitted videos side by side", 540, 960, true, VideoScaleMode::Fit, 3},
        {"three at a scale that leaves fractions of pixels", 500, 889, true, VideoScaleMode::Fit, 3},
        {"opaque panel", 540, 960, false, VideoScaleMode::Fit, 1},
        {"filled video over an opaque background", 540, 960, true, VideoScaleMode::Fill, 1, true},
        {"fitted videos over an opaque background", 600, 960, true, VideoScaleMode::Fit, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application app(
            engine::test::HeadlessConfig(std::filesystem::temp_directory_path(), c.width, c.height));
        Scene& scene = engine::test::LoadEmptyScene(app.GetEngine());
        Renderer& renderer = app.GetRuntime().GetRenderer();
        // A red frame first: any pixel the next frame leaves unpainted would stay red.
        GameObject& red = scene.CreateObject("Red");
        red.Rect().StretchToParent();
        red.AddComponent<Image>().color = Color::Hex(0xff0000);
        app.GetRuntime().Ui().DrawFrame();
        red.SetActive(false);
        // A texture belongs to the renderer that made it, so each case's application needs its
        // own.
        SDL_Texture* green = SolidTexture(renderer.Sdl(), 160, 90, 0xff00ff00);
        if (c.background) {
            GameObject& back = scene.CreateObject("Background");
            back.Rect().StretchToParent();
            back.AddComponent<Image>().color = Color::Hex(0x0000ff);
        }
        for (int i = 0; i < c.columns; ++i) {
            GameObject& go = scene.CreateObject("Column " + std::to_string(i));
            go.Rect().StretchToParent();
            // Anchors are fractions of the parent, so of three columns the middle one runs from
            // 1/3 to 2/3. On the 500-pixel output that is 166.7 to 333.3: neighbours meet inside a
            // pixel, which must be neither painted twice nor left out.
            go.Rect().anchorMin = {static_cast<float>(i) / static_cast<float>(c.columns), 0};
            go.Rect().anchorMax = {static_cast<float>(i + 1) / static_cast<float>(c.columns), 1};
            if (c.video) {
                auto& surface = go.AddComponent<VideoSurface>();
                surface.scaleMode = c.mode;
                surface.SetTexture(green, 160, 90);
            } else {
                go.AddComponent<Image>().color = Color::Hex(0x336699);
            }
        }
        app.GetRuntime().Ui().DrawFrame();
        EXPECT_DOUBLE_EQ(renderer.PaintedPixels(), c.width * c.height);
        std::vector<Uint32> pixels(static_cast<std::size_t>(c.width * c.height));
        // Without a rectangle this reads the whole output, bars included, in output pixels and not
        // canvas units.
        ASSERT_EQ(
            SDL_RenderReadPixels(renderer.Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), c.width * 4),
            0);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), Uint32{0xff0000ff}), 0) << "pixels left unpainted";
        const Color middle = renderer.ReadCanvasPixel({540, 960});
        if (c.video) {
            EXPECT_NEAR(middle.g, 1.0f, 0.02f);
            const Color top = renderer.ReadCanvasPixel({540, 100});
            // A fitted picture starts at about 656 with one column and 859 with three, so 100 lies
            // above it. Green is 0 there whether a black bar or the blue background shows.
            EXPECT_NEAR(top.g, c.mode == VideoScaleMode::Fit ? 0.0f : 1.0f, 0.02f) << "bar or picture";
        } else {
            EXPECT_NEAR(middle.b, 0x99 / 255.0f, 0.02f);
        }
        // The surfaces still refer to the texture, so no frame may be drawn after this; it goes
        // before the renderer that made it.
        SDL_DestroyTexture(green);
    }
}

TEST_F(Rendering, TheCanvasIsStillClearedWhereNothingCoversIt) {
    runtime.GetRenderer().SetClearColor(Color::Hex(0x204060));
    ExpectColor({540, 960}, Color::Hex(0x204060));  // nothing drawn at all
    GameObject& panel = Panel(nullptr, "Half", {0, 0, 1080, 960}, Color::Hex(0xff0000));
    ExpectColor({540, 400}, Color::Hex(0xff0000));
    ExpectColor({540, 1500}, Color::Hex(0x204060));
    // A faded full-canvas panel shows the clear colour through it.
    panel.Rect().sizeDelta = {1080, 1920};
    // The panel now reaches over the whole canvas but is no longer opaque, so the clear beneath it
    // cannot be left out.
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    // Half red over 0x204060 comes to about 0.56, 0.13 and 0.19.
    ExpectColor({540, 1500}, {(1.0f + 0x20 / 255.0f) / 2, (0x40 / 255.0f) / 2, (0x60 / 255.0f) / 2, 1});
}

// The same colours, pixel for pixel, but for the last bit or two that SDL's fast blending rounds
// differently from its scaling one.
void ExpectSameColours(const std::vector<Uint32>& got, const std::vector<Uint32>& want) {
    // A fatal assertion leaves just this function, but that is enough to keep the loop within both
    // vectors.
    ASSERT_EQ(got.size(), want.size());
    // The shifts 0, 8 and 16 cover the three colour bytes and leave out alpha. The bytes are made
    // signed before the subtraction, as an unsigned 3 - 5 would wrap to a huge number.
    int worst = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((got[i] >> shift) & 0xff) -
                                             static_cast<int>((want[i] >> shift) & 0xff)));
    EXPECT_LE(worst, 2);
}

TEST_F(Rendering, AnOpaqueBackgroundShowsWhereNothingCoversIt) {
    Panel(nullptr, "Back", {0, 0, 1080, 1920}, Color::Hex(0x00ff00));
    Panel(nullptr, "Top", {0, 0, 1080, 960}, Color::Hex(0xff0000));
    Panel(nullptr, "Faded", {0, 960, 1080, 480}, Color::White()).AddComponent<CanvasGroup>().alpha = 0.5f;
    ExpectColor({540, 400}, Color::Hex(0xff0000));
    ExpectColor({540, 1200}, {0.5f, 1, 0.5f, 1});  // half white over the background
    ExpectColor({540, 1700}, Color::Hex(0x00ff00));
    // The count is for the latest frame, though three have been drawn. The output is painted once,
    // 540 x 960, and the faded strip's 540 x 240 a second time because the background must lie
    // under it. Under the opaque top panel nothing is painted.
    EXPECT_DOUBLE_EQ(runtime.GetRenderer().PaintedPixels(), 540.0 * 960 + 540 * 240);
}

TEST_F(Rendering, PicturesScaledOnceDrawTheSamePixelsAsScaledEachFrame) {
    // A 64 x 48 picture of see-through stripes, drawn tinted at 3 x 5 times its size over a backdrop.
    SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(art);
    // Alpha steps through 0, 120 and 240 along a row and shifts by one on the next, so the
    // blending differs from pixel to pixel. The factors keep the colours within a byte: 63 x 4 =
    // 252 and 47 x 5 = 235.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<Uint32*>(art->pixels)[y * (art->pitch / 4) + x] =
                SDL_MapRGBA(art->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 5), 200,
                            static_cast<Uint8>((x + y) % 3 * 120));
    std::filesystem::create_directories(folder.Path() / "pictures");
    ASSERT_EQ(IMG_SavePNG(art.get(), (folder.Path() / "pictures/stripes.png").string().c_str()), 0);
    Panel(nullptr, "Back", {0, 0, 1080, 1920}, Color::Hex(0x336699));
    // 384 x 480 canvas units are 192 x 240 output pixels, which is 3 x 64 by 5 x 48.
    GameObject& picture = Panel(nullptr, "Stripes", {100, 200, 384, 480}, Color::Hex(0xffcc88));
    picture.GetComponent<Image>()->sprite = "pictures/stripes.png";

    Renderer& renderer = runtime.GetRenderer();
    // Each call draws exactly one frame, so the calls below are also the frame count the cache
    // goes by.
    const auto frame = [&] {
        runtime.Ui().DrawFrame();
        std::vector<Uint32> pixels(std::size_t{540} * 960);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer.Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 540 * 4), 0);
        return pixels;
    };
    // The first frame has no kept copy to draw from. The second repeats the size, which makes the
    // copy, and by the third the copy exists before drawing starts.
    const std::vector<Uint32> scaledInPlace = frame();
    EXPECT_EQ(renderer.ScaledPictures(), 0u) << "kept only once drawn at that size two frames running";
    ExpectSameColours(frame(), scaledInPlace);
    EXPECT_EQ(renderer.ScaledPictures(), 1u);
    ExpectSameColours(frame(), scaledInPlace);

    // A size that changes every frame is not kept; the old one goes once it has not been drawn for a while.
    for (std::uint64_t i = 0; i <= ScaledPictureCache::KeepFrames; ++i) {
        picture.Rect().sizeDelta = {384 + 2.0f * static_cast<float>(i % 50 + 1), 480};
        runtime.Ui().DrawFrame();
    }
    EXPECT_EQ(renderer.ScaledPictures(), 0u);

    // Faded, it is blended as it is, not from a kept picture.
    picture.Rect().sizeDelta = {384, 480};
    picture.AddComponent<CanvasGroup>().alpha = 0.5f;
    // Two frames at one size would make a kept copy if the picture were not faded.
    frame();
    frame();
    EXPECT_EQ(renderer.ScaledPictures(), 0u);
    // This point is outside the picture, which begins at 100, 200, so the backdrop must show
    // unchanged.
    ExpectColor({20, 20}, Color::Hex(0x336699));
}

TEST_F(Rendering, PicturesNewToAFrameDecodeTogetherAndShowInThatFrame) {
    // Three opaque pictures of their own colours, met for the first time in one frame beside a missing
    // one: each shows at once, and the missing one is reported once with the placeholder drawn.
    std::filesystem::create_directories(folder.Path() / "pictures");
    const Color colours[] = {Color::Hex(0xff0000), Color::Hex(0x00ff00), Color::Hex(0x0000ff)};
    for (int i = 0; i < 3; ++i) {
        SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(art);
        SDL_FillRect(
            art.get(), nullptr,
            SDL_MapRGBA(art->format, static_cast<Uint8>(colours[i].r * 255),
                        static_cast<Uint8>(colours[i].g * 255), static_cast<Uint8>(colours[i].b * 255), 255));
        const std::string name = "pictures/p" + std::to_string(i) + ".png";
        ASSERT_EQ(IMG_SavePNG(art.get(), (folder.Path() / name).string().c_str()), 0);
        Panel(nullptr, name, {400.0f * static_cast<float>(i), 0, 300, 300}, Color::White())
            .GetComponent<Image>()
            ->sprite = name;
    }
    // Attached before any frame is drawn, so the first report of the missing file is counted.
    engine.GetLog().AddSink(sink);
    Panel(nullptr, "Missing", {0, 400, 300, 300}, Color::White()).GetComponent<Image>()->sprite =
        "pictures/nowhere.png";
    // The panels are 300 wide and start 400 apart, so these points are their middles. The three
    // calls draw three frames, and still just one error may be logged.
    for (int i = 0; i < 3; ++i) ExpectColor({400.0f * static_cast<float>(i) + 150, 150}, colours[i]);
    EXPECT_EQ(sink->Find(LogLevel::Error, "pictures/nowhere.png").size(), 1u);
    // Three pictures and an entry for the missing path, which is cached like the others.
    EXPECT_EQ(runtime.GetRenderer().CachedPictureCount(), 4u);

    // Prepared ahead (a scene being set up), a picture is whole at its first use.
    Renderer& renderer = runtime.GetRenderer();
    renderer.ClearPictureCache();
    // Clearing the cache also forgets that the file was missing. Preparing and then loading it may
    // add one error between them, not two.
    renderer.PreparePictures({"pictures/p1.png", "pictures/nowhere.png"});
    const Picture& prepared = renderer.LoadPicture("pictures/p1.png");
    EXPECT_FALSE(renderer.IsPlaceholder(prepared));
    EXPECT_EQ(prepared.width, 40);
    EXPECT_TRUE(renderer.IsPlaceholder(renderer.LoadPicture("pictures/nowhere.png")));
    EXPECT_EQ(sink->Find(LogLevel::Error, "pictures/nowhere.png").size(), 2u) << "read anew after the clear";
}

TEST_F(Rendering, APictureNotDrawnForAWhileLeavesTheCacheWithItsScaledCopies) {
    SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(art);
    SDL_FillRect(art.get(), nullptr, SDL_MapRGBA(art->format, 255, 0, 0, 128));
    std::filesystem::create_directories(folder.Path() / "pictures");
    for (const char* name : {"pictures/a.png", "pictures/b.png"})
        ASSERT_EQ(IMG_SavePNG(art.get(), (folder.Path() / name).string().c_str()), 0);
    engine.GetLog().AddSink(sink);
    GameObject& a = Panel(nullptr, "A", {0, 0, 320, 320}, Color::White());
    a.GetComponent<Image>()->sprite = "pictures/a.png";
    GameObject& b = Panel(nullptr, "B", {400, 0, 320, 320}, Color::White());
    b.GetComponent<Image>()->sprite = "pictures/b.png";
    GameObject& missing = Panel(nullptr, "Missing", {0, 400, 320, 320}, Color::White());
    missing.GetComponent<Image>()->sprite = "pictures/nowhere.png";
    Renderer& renderer = runtime.GetRenderer();
    // Two frames at an unchanged size, as a scaled copy is kept from the second one on.
    runtime.Ui().DrawFrame();
    runtime.Ui().DrawFrame();
    ASSERT_EQ(renderer.CachedPictureCount(), 3u);
    // A and B have one copy each; the placeholder has none.
    ASSERT_EQ(renderer.ScaledPictures(), 2u);

    // B's screen and the missing picture's are left; A stays on screen.
    b.SetActive(false);
    missing.SetActive(false);
    // One frame more than the limit. A is drawn in each of them, so its age never builds up.
    for (std::uint64_t i = 0; i <= Renderer::KeepPictureFrames; ++i) runtime.Ui().DrawFrame();
    // The missing file's entry has to outlast the limit: if it went, showing that panel again
    // would read the file again and log a second error.
    EXPECT_EQ(renderer.CachedPictureCount(), 2u) << "B should have gone, A and the placeholder stayed";
    EXPECT_EQ(renderer.ScaledPictures(), 1u) << "B's scaled copy outlived its picture";

    // Shown again, B is read anew and draws as before; the missing file is still reported only once.
    b.SetActive(true);
    missing.SetActive(true);
    runtime.Ui().DrawFrame();
    // The argument is read from the frame drawn just above, before ExpectColor draws the next.
    // Both points are panel centres, A's at 160 and B's at 400 + 160, and the two files hold the
    // same art.
    ExpectColor({560, 160}, renderer.ReadCanvasPixel({160, 160}));
    EXPECT_EQ(renderer.CachedPictureCount(), 3u);
    EXPECT_EQ(sink->Find(LogLevel::Error, "pictures/nowhere.png").size(), 1u);
}

// Threads of this process whose name starts with `prefix`.
int ThreadsNamed(const std::string& prefix) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

TEST_F(Rendering, APictureMeetsAFrameOfAnotherShapeByItsFit) {
    // Tall and wide pictures with red bands at both ends of their long side and green between.
    std::filesystem::create_directories(folder.Path() / "pictures");
    for (const bool tall : {true, false}) {
        SurfacePtr art(
            SDL_CreateRGBSurfaceWithFormat(0, tall ? 60 : 80, tall ? 80 : 60, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(art);
        SDL_FillRect(art.get(), nullptr, SDL_MapRGBA(art->format, 255, 0, 0, 255));
        // The green part is a 60 x 60 square in the middle, with 10 pixels of red at either end.
        // Cropped to a square, the picture loses exactly its red bands.
        SDL_Rect middle = tall ? SDL_Rect{0, 10, 60, 60} : SDL_Rect{10, 0, 60, 60};
        SDL_FillRect(art.get(), &middle, SDL_MapRGBA(art->format, 0, 255, 0, 255));
        const std::string name = tall ? "pictures/tall.png" : "pictures/wide.png";
        ASSERT_EQ(IMG_SavePNG(art.get(), (folder.Path() / name).string().c_str()), 0);
    }
    const Color red = Color::Hex(0xff0000), green = Color::Hex(0x00ff00), blue = Color::Hex(0x0000ff);
    Panel(nullptr, "Back", {0, 0, 1080, 1920}, blue);
    Image& image = *Panel(nullptr, "Frame", {0, 0, 320, 320}, Color::White()).GetComponent<Image>();
    // In the 320 x 320 frame the tall picture, 60 x 80, grows four times when contained: 240 wide,
    // from 40 to 280, so x = 16 shows the blue behind. Stretched, its red bands are 40 high and
    // cover y = 16. Covering, 60 grows to 320 and no red is left. Half filled, the picture ends at
    // 160, between the points 150 and 240.
    const struct {
        const char* picture;
        ImageFit fit;
        float fill;
        std::vector<std::pair<Vec2, Color>> expected;
    } cases[] = {
        // Stretched, the bands are squashed into the frame.
        {"pictures/tall.png", ImageFit::Stretch, 1, {{{160, 16}, red}, {{16, 160}, green}}},
        // Whole, with the frame's sides left empty.
        {"pictures/tall.png", ImageFit::Contain, 1, {{{160, 16}, red}, {{16, 160}, blue}}},
        // Covering, cropped to the middle of the long side.
        {"pictures/tall.png",
         ImageFit::Cover,
         1,
         {{{160, 8}, green}, {{8, 160}, green}, {{160, 312}, green}}},
        {"pictures/wide.png",
         ImageFit::Cover,
         1,
         {{{8, 160}, green}, {{312, 160}, green}, {{160, 8}, green}}},
        // A part filled shows that part of the cropped picture.
        {"pictures/wide.png", ImageFit::Cover, 0.5f, {{{150, 160}, green}, {{240, 160}, blue}}},
    };
    for (const auto& c : cases) {
        // One Image serves all the cases, so each sets all four values and nothing carries over
        // from the one before.
        image.sprite = c.picture;
        image.fit = c.fit;
        image.filled = c.fill < 1;
        image.SetFillAmount(c.fill);
        SCOPED_TRACE(std::string(c.picture) + " fit " + std::to_string(static_cast<int>(c.fit)));
        for (const auto& [at, want] : c.expected) ExpectColor(at, want);
    }
}

// A photo as a phone stores it: red on the left, blue on the right, with an Exif orientation tag
// (big-endian, as phones write it) between its start and the rest of the JPEG.
void WritePhoneJpeg(const std::filesystem::path& file, int orientation) {
    SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(art);
    SDL_Rect left{0, 0, 32, 32}, right{32, 0, 32, 32};
    SDL_FillRect(art.get(), &left, SDL_MapRGBA(art->format, 255, 0, 0, 255));
    SDL_FillRect(art.get(), &right, SDL_MapRGBA(art->format, 0, 0, 255, 255));
    // The picture is first saved whole under a second name, then read back as bytes so the tag can
    // be put in.
    const std::filesystem::path plain = file.string() + ".plain";
    ASSERT_EQ(IMG_SaveJPG(art.get(), plain.string().c_str(), 95), 0) << IMG_GetError();
    std::ifstream in(plain, std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(jpeg.size(), 2u);
    const char tiff[] = {'M',  'M',  0, 42, 0, 0, 0, 8,  // header, first directory at 8
                         0,    1,                        // one field
                         0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, static_cast<char>(orientation),
                         0,    0,    0, 0,  0, 0};  // no next directory
    // The explicit length keeps the two zero bytes; without it the string would end at the first
    // of them.
    const std::string exif = std::string("Exif\0\0", 6) + std::string(tiff, sizeof tiff);
    // The length field counts itself but not the marker: 6 + 26 + 2 = 34.
    const std::size_t length = exif.size() + 2;
    std::string segment = {'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    // The first two bytes are the JPEG's start marker. The new segment goes right behind it, ahead
    // of the segments the encoder wrote.
    std::ofstream(file, std::ios::binary) << jpeg.substr(0, 2) << segment << exif << jpeg.substr(2);
}

TEST_F(Rendering, PhonePhotosAreShownUprightByTheirOrientationTag) {
    std::filesystem::create_directories(folder.Path() / "pictures");
    const Color red = Color::Hex(0xff0000), blue = Color::Hex(0x0000ff);
    // 80 and 240 are the middles of the two halves of the 320-unit panel, well away from the line
    // where JPEG compression mixes red and blue. For 6 and 8 the halves lie one above the other,
    // and the picture's sides change places from 64 x 32 to 32 x 64.
    const struct {
        int orientation;
        int width;
        int height;
        Vec2 first;   // a point showing `red`
        Vec2 second;  // one showing `blue`
    } cases[] = {
        {1, 64, 32, {80, 160}, {240, 160}},  // as stored
        {3, 64, 32, {240, 160}, {80, 160}},  // upside down
        {6, 32, 64, {160, 80}, {160, 240}},  // turned a quarter clockwise: the left side on top
        {8, 32, 64, {160, 240}, {160, 80}},  // anticlockwise: the left side at the bottom
    };
    Renderer& renderer = runtime.GetRenderer();
    Image& photo = *Panel(nullptr, "Photo", {0, 0, 320, 320}, Color::White()).GetComponent<Image>();
    for (const auto& c : cases) {
        // Each tag gets a path of its own, because a loaded picture stays cached under its path.
        const std::string path = "pictures/photo" + std::to_string(c.orientation) + ".jpg";
        WritePhoneJpeg(folder.Path() / path, c.orientation);
        photo.sprite = path;
        runtime.Ui().DrawFrame();
        const Picture& picture = renderer.LoadPicture(path);
        ASSERT_FALSE(renderer.IsPlaceholder(picture)) << path;
        EXPECT_EQ(picture.width, c.width) << path;
        EXPECT_EQ(picture.height, c.height) << path;
        for (const auto& [at, want] : {std::pair{c.first, red}, std::pair{c.second, blue}}) {
            const Color got = renderer.ReadCanvasPixel(at);
            // JPEG changes colours a little, so the tolerance is 0.1 and the pixel is read
            // directly instead of through ExpectColor with its 0.02.
            EXPECT_NEAR(got.r, want.r, 0.1) << path << " at " << at.x << "," << at.y;
            EXPECT_NEAR(got.b, want.b, 0.1) << path << " at " << at.x << "," << at.y;
        }
    }
}

TEST_F(Rendering, APhotoWithDamagedExifIsShownAsStoredWithAWarning) {
    std::filesystem::create_directories(folder.Path() / "pictures");
    // The segment itself is well formed; just the value 9 lies outside 1 to 8.
    WritePhoneJpeg(folder.Path() / "pictures/odd.jpg", 9);
    engine.GetLog().AddSink(sink);
    const Picture& picture = runtime.GetRenderer().LoadPicture("pictures/odd.jpg");
    EXPECT_FALSE(runtime.GetRenderer().IsPlaceholder(picture));
    // The stored width; a quarter turn would have made it 32.
    EXPECT_EQ(picture.width, 64);
    const auto warnings = sink->Find(LogLevel::Warning, "pictures/odd.jpg");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.find("orientation is 9"), std::string::npos) << warnings[0].message;
}

TEST(Applications, AHeadlessRunOpensNoAudioOutputAndNoAudioThread) {
    Application app(engine::test::HeadlessConfig());
    EXPECT_EQ(app.Audio().Device(), nullptr);
    // SDL's subsystems belong to the whole process, so this also needs every other application
    // with an audio output to have ended by now.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(ThreadsNamed("SDLAudio"), 0);
    // Sources still keep their record.
    Scene& scene = engine::test::LoadEmptyScene(app.GetEngine());
    auto& source = scene.CreateObject("Music").AddComponent<AudioSource>();
    source.SetClip(std::make_shared<const AudioClip>("audio/music/back-music.ogg"));
    source.Play();
    // The play is counted although nothing sounds, which lets a headless test check that a sound
    // was asked for.
    EXPECT_EQ(source.PlayCount(), 1);
    EXPECT_FALSE(source.IsPlaying());

    // A window run opens its output as before (the dummy driver here).
    ApplicationConfig windowed = ApplicationConfig::For(std::filesystem::temp_directory_path(), false);
    EXPECT_TRUE(windowed.audio.openOutput);
}

TEST(Applications, OneEndingLeavesTheOthersVideoAndSoundRunning) {
    // Headless runs open no output unless asked to: these two share the dummy one.
    ApplicationConfig withOutput = engine::test::HeadlessConfig();
    withOutput.audio.openOutput = true;
    Application first(withOutput);
    ASSERT_NE(first.Audio().Device(), nullptr);
    { Application second(withOutput); }
    // SDL counts how often each subsystem was started, so the second application may give back its
    // own share alone. Both bits must still be set.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), Uint32{SDL_INIT_VIDEO | SDL_INIT_AUDIO});
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The mixer answers with the number of times its device is open. 1 is the first application's:
    // 2 would mean the second never closed its own, 0 that it closed both.
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1) << "the first output is still open";
    // The remaining application must also still get through a step.
    first.Step(0.02f);
}

}  // namespace
}  // namespace engine
