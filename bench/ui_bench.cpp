// One full UI draw of a busy screen: 150 elements (panels, solid images, pictures, nested canvas
// groups, a clipped strip) of which 30 are text labels, headless at 540 x 960.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace engine;

// Totals that Build() must reach exactly: kElements also decides how many dots it adds, and both
// are checked at its end. Labels count as elements too.
constexpr int kElements = 150;
constexpr int kLabels = 30;
// Twelve cards share these four, so each picture is shown three times.
constexpr int kPictures = 4;

// Gradient pictures written once into a temporary content folder.
class PictureFolder {
public:
    PictureFolder() {
        // Saving a PNG does not create its folder.
        std::filesystem::create_directories(Dir() / "pictures");
        for (int n = 0; n < kPictures; ++n) {
            SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32));
            if (!surface)
                throw std::runtime_error(std::string("cannot make a bench picture: ") + SDL_GetError());
            auto* pixels = static_cast<Uint32*>(surface->pixels);
            // The pitch is in bytes and may include padding, so it is divided by the 4 bytes of a
            // pixel to step whole rows. Red follows x, green follows y, and blue tells the
            // pictures apart: 0, 60, 120, 180.
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    pixels[y * (surface->pitch / 4) + x] =
                        SDL_MapRGBA(surface->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                                    static_cast<Uint8>(n * 60), 255);
            // Build() refers to these files by the same names, 0.png to 3.png, relative to the
            // content folder.
            const std::filesystem::path file = Dir() / "pictures" / (std::to_string(n) + ".png");
            if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
                throw std::runtime_error("cannot write bench picture '" + file.string() +
                                         "': " + IMG_GetError());
        }
    }
    const std::filesystem::path& Dir() const { return _folder.Path(); }

private:
    test::TempFolder _folder{"ui-bench"};
};

// A headless application with one scene holding the bench layout. Build() makes every element
// through Solid() or Label(), which keep the counts; a graphic added past them would escape the
// check. The content folder must outlive the screen, so the benchmarks declare it first.
class Screen {
public:
    explicit Screen(const std::filesystem::path& content)
        : _app(engine::test::HeadlessConfig(content, 540, 960)),
          _scene(&engine::test::LoadEmptyScene(_app.GetEngine(), "Bench")) {
        Build();
    }
    Runtime& GetRuntime() { return _app.GetRuntime(); }
    int Graphics() const { return _graphics; }
    int Labels() const { return _labels; }
    Text& Score() { return *_score; }

private:
    // With anchors and pivot all at {0, 0}, the rectangle is an offset from one corner of the
    // parent and a size of its own, whatever the parent's size. A box alone draws nothing and is
    // not counted.
    GameObject& Box(GameObject& parent, const char* name, Rect r) {
        GameObject& go = parent.CreateChild(name);
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
        go.Rect().anchoredPosition = {r.x, r.y};
        go.Rect().sizeDelta = {r.width, r.height};
        return go;
    }
    Image& Solid(GameObject& parent, const char* name, Rect r, unsigned rgb) {
        ++_graphics;
        Image& image = Box(parent, name, r).AddComponent<Image>();
        image.color = Color::Hex(rgb);
        return image;
    }
    // Raises both counts, since a label is also one of the 150 elements.
    Text& Label(GameObject& parent, Rect r, std::string value, float size, TextAlignment alignment) {
        ++_graphics;
        ++_labels;
        Text& text = Box(parent, "Label", r).AddComponent<Text>(std::move(value), size);
        text.alignment = alignment;
        return text;
    }

    // Coordinates are in a 1080 x 1920 layout, though the window is 540 x 960. The count: 5 for
    // background and header, 12 cards of 8 make 96, 3 buttons with labels make 6, so 107, and 43
    // dots fill up to 150. Labels: 3 + 24 + 3 = 30.
    void Build() {
        GameObject& root = _scene->CreateObject("Canvas");
        root.Rect().StretchToParent();
        root.AddComponent<Canvas>();
        Solid(root, "Background", {0, 0, 1080, 1920}, 0x181820);

        Image& header = Solid(root, "Header", {0, 0, 1080, 220}, 0x283040);
        Label(header.gameObject(), {40, 30, 700, 90}, "Episode 3: The Harbour", 64, TextAlignment::MiddleLeft)
            .bold = true;
        Label(header.gameObject(), {40, 120, 700, 70}, "Chapter 2 of 5", 40, TextAlignment::MiddleLeft);
        // Kept so that a benchmark can change this one label while the rest of the screen stays as
        // it is.
        _score = &Label(header.gameObject(), {760, 60, 280, 100}, "12 450", 56, TextAlignment::MiddleRight);

        // Twelve cards in nested groups (two of them mid-fade): panel, picture, badges in a sub-group, two
        // labels, a bar.
        for (int i = 0; i < 12; ++i) {
            // Two columns by six rows: card 7 is column 1, row 3, at x = 560, y = 950. The last
            // row ends at 1620, just above the strip at 1640.
            const int column = i % 2, row = i / 2;
            const float x = 40 + static_cast<float>(column) * 520, y = 260 + static_cast<float>(row) * 230;
            Image& card = Solid(root, "Card", {x, y, 480, 210}, 0x303848);
            // Cards 10 and 11 are the faded ones; their alpha sits on the group, above the nested
            // badge group.
            card.gameObject().AddComponent<CanvasGroup>().alpha = i >= 10 ? 0.6f : 1.0f;
            Image& picture = Solid(card.gameObject(), "Picture", {10, 10, 190, 190}, 0xffffff);
            picture.sprite = "pictures/" + std::to_string(i % kPictures) + ".png";
            GameObject& badges = Box(card.gameObject(), "Badges", {210, 10, 260, 40});
            badges.AddComponent<CanvasGroup>();
            Solid(badges, "New", {0, 0, 60, 40}, 0xe04040);
            Solid(badges, "Locked", {70, 0, 60, 40}, 0x808080);
            Label(card.gameObject(), {210, 60, 260, 60}, "Area " + std::to_string(i + 1), 44,
                  TextAlignment::UpperLeft);
            Label(card.gameObject(), {210, 120, 260, 40}, "Best 98%", 30, TextAlignment::UpperLeft);
            Solid(card.gameObject(), "BarBack", {210, 170, 260, 24}, 0x101010);
            Image& fill = Solid(card.gameObject(), "BarFill", {210, 170, 260, 24}, 0x40c060);
            fill.filled = true;
            // Fills grow from 1/12 on the first card to 1 on the last, so partly and fully filled
            // bars are both drawn.
            fill.SetFillAmount(static_cast<float>(i + 1) / 12);
        }

        for (int i = 0; i < 3; ++i) {
            Image& button =
                Solid(root, "Button", {40 + static_cast<float>(i) * 340, 1680, 320, 160}, 0x4060a0);
            static const char* kNames[] = {"Gallery", "Play", "Settings"};
            Label(button.gameObject(), {0, 0, 320, 160}, kNames[i], 48, TextAlignment::MiddleCenter);
        }

        // A clipped strip of dots fills up the element count.
        GameObject& strip = Box(root, "Strip", {40, 1640, 1000, 24});
        strip.AddComponent<RectMask>();
        // Runs until the count is reached, not a fixed number of times. Dots are 28 apart: number
        // 35 ends exactly at the strip's width of 1000, and the last 7 start beyond it, where the
        // mask has something to cut.
        for (int i = 0; _graphics < kElements; ++i)
            Solid(strip, "Dot", {static_cast<float>(i) * 28, 0, 20, 20}, (i % 3) ? 0x606060 : 0xf0f0f0);
        // The loop above cannot remove elements, nor does it add labels, so a layout change that
        // overshoots either total stops here instead of timing a different screen.
        if (_graphics != kElements || _labels != kLabels)
            throw std::logic_error("bench screen has " + std::to_string(_graphics) + " elements and " +
                                   std::to_string(_labels) + " labels");
    }

    // Must be declared before the scene pointer, which is initialised from this application's
    // engine.
    Application _app;
    Scene* _scene;
    int _graphics = 0;
    int _labels = 0;
    Text* _score = nullptr;
};

// Nothing on the screen changes between rounds, so this is the cost of a redraw with pictures and
// text already prepared.
void UiDrawFrame(benchmark::State& state) {
    PictureFolder pictures;
    Screen screen(pictures.Dir());
    UiRenderer& ui = screen.GetRuntime().Ui();
    ui.DrawFrame();  // pictures load and labels render once
    for (auto _ : state) ui.DrawFrame();
    // The first counter is what the renderer reports for its last frame, the second what Build()
    // placed.
    state.counters["graphics"] = ui.GraphicsDrawnLastFrame();
    state.counters["labels"] = screen.Labels();
}
BENCHMARK(UiDrawFrame)->Unit(benchmark::kMicrosecond);

// The same screen with one label changing every frame (a running score): one text render a frame.
void UiDrawFrameWithChangingLabel(benchmark::State& state) {
    PictureFolder pictures;
    Screen screen(pictures.Dir());
    UiRenderer& ui = screen.GetRuntime().Ui();
    // An untimed first frame, so that loading pictures and rendering the other labels stay out of
    // the result.
    ui.DrawFrame();
    int score = 0;
    for (auto _ : state) {
        // Counting up gives a text that differs from the previous one every round, so the label
        // cannot be reused.
        screen.Score().SetText(std::to_string(++score));
        ui.DrawFrame();
    }
    state.counters["renders"] = screen.Score().RenderCount();
}
BENCHMARK(UiDrawFrameWithChangingLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
