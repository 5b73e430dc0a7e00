#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// A 30 x 30 picture with 10-pixel borders: each corner its own colour, the edges green, the middle blue.
constexpr Color kTopLeft = Color::Hex(0xff0000), kTopRight = Color::Hex(0xffff00),
                kBottomLeft = Color::Hex(0xff00ff), kBottomRight = Color::Hex(0x00ffff),
                kEdge = Color::Hex(0x00ff00), kMiddle = Color::Hex(0x0000ff), kBack = Color::Hex(0x000000);

class SlicedImage : public ::testing::Test {
protected:
    SlicedImage() {
        WritePicture(folder.Path() / "pictures" / "nine.png");
        scene.CreateObject("Back").AddComponent<Image>().color = kBack;
        scene.Find("Back")->Rect().StretchToParent();
    }

    static void WritePicture(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
            SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        auto fill = [&](int x, int y, int w, int h, Color c) {
            SDL_Rect r{x, y, w, h};
            SDL_FillRect(surface.get(), &r,
                         SDL_MapRGBA(surface->format, static_cast<Uint8>(c.r * 255),
                                     static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255), 255));
        };
        fill(0, 0, 30, 30, kEdge);
        fill(10, 10, 10, 10, kMiddle);
        fill(0, 0, 10, 10, kTopLeft);
        fill(20, 0, 10, 10, kTopRight);
        fill(0, 20, 10, 10, kBottomLeft);
        fill(20, 20, 10, 10, kBottomRight);
        ASSERT_EQ(IMG_SavePNG(surface.get(), file.string().c_str()), 0) << IMG_GetError();
    }

    RuntimeConfig Headless() const {
        RuntimeConfig config;
        config.platform.headless = true;
        config.platform.windowWidth = 540;
        config.platform.windowHeight = 960;
        config.contentDir = folder.Path();
        return config;
    }

    // A sliced image of the picture at (x, y) of the given size, borders 10 pixels at `scale`.
    Image& Sliced(Rect r, float scale) {
        GameObject& object = scene.CreateObject("Sliced");
        object.Rect().anchorMin = object.Rect().anchorMax = object.Rect().pivot = {0, 0};
        object.Rect().anchoredPosition = {r.x, r.y};
        object.Rect().sizeDelta = {r.width, r.height};
        Image& image = object.AddComponent<Image>();
        image.sprite = "pictures/nine.png";
        image.border = {10, 10, 10, 10};
        image.borderScale = scale;
        return image;
    }

    void ExpectColor(Vec2 at, Color want) {
        runtime.Ui().DrawFrame();
        const Color got = runtime.GetRenderer().ReadCanvasPixel(at);
        EXPECT_NEAR(got.r, want.r, 0.05) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(got.g, want.g, 0.05) << "at " << at.x << "," << at.y;
        EXPECT_NEAR(got.b, want.b, 0.05) << "at " << at.x << "," << at.y;
    }

    test::TempFolder folder{"sliced-image"};
    Engine engine{test::QuietConfig()};
    Scene& scene = test::LoadEmptyScene(engine);
    Runtime runtime{engine, Headless()};
};

TEST_F(SlicedImage, CornersKeepTheirSizeWhileEdgesAndMiddleStretch) {
    Sliced({100, 100, 600, 400}, 3);  // corners 30 canvas units
    ExpectColor({115, 115}, kTopLeft);
    ExpectColor({685, 115}, kTopRight);
    ExpectColor({115, 485}, kBottomLeft);
    ExpectColor({685, 485}, kBottomRight);
    // A plain stretch would put the top-left corner over the first 200 units.
    ExpectColor({160, 115}, kEdge);
    ExpectColor({400, 115}, kEdge);
    ExpectColor({115, 300}, kEdge);
    ExpectColor({400, 300}, kMiddle);
    ExpectColor({680, 300}, kEdge);
}

TEST_F(SlicedImage, TheScaleFactorSizesTheCorners) {
    Sliced({100, 100, 600, 400}, 6);  // corners 60 units
    ExpectColor({150, 150}, kTopLeft);
    ExpectColor({175, 175}, kMiddle);
}

TEST_F(SlicedImage, ASmallRectangleShrinksTheBordersInProportion) {
    Sliced({100, 100, 40, 80}, 3);  // 60 units of border across 40: each corner 20 wide; 60 down fits in 80
    ExpectColor({108, 110}, kTopLeft);
    ExpectColor({115, 110}, kTopLeft);  // unshrunk, the right corner would cover it; stretched, the edge
    ExpectColor({108, 128}, kTopLeft);  // 30 units down still fits
    ExpectColor({132, 110}, kTopRight);
    ExpectColor({108, 170}, kBottomLeft);
    ExpectColor({132, 170}, kBottomRight);
    ExpectColor({108, 140}, kEdge);
}

TEST_F(SlicedImage, TheFillAmountClipsIt) {
    Image& image = Sliced({100, 100, 600, 400}, 3);
    image.filled = true;
    image.SetFillAmount(0.5f);
    ExpectColor({115, 115}, kTopLeft);
    ExpectColor({160, 115}, kEdge);  // the kept half is sliced, not the picture's half stretched
    ExpectColor({380, 300}, kMiddle);
    ExpectColor({420, 300}, kBack);
    ExpectColor({685, 115}, kBack);
    image.fillMethod = FillMethod::Vertical;
    image.fillOrigin = FillOrigin::End;
    ExpectColor({115, 485}, kBottomLeft);
    ExpectColor({685, 485}, kBottomRight);
    ExpectColor({160, 485}, kEdge);
    ExpectColor({115, 115}, kBack);
    image.SetFillAmount(0);
    ExpectColor({400, 400}, kBack);
}

TEST_F(SlicedImage, SlicesAtFractionalPixelsMeetWithoutASeam) {
    // At 0.5 pixels a unit this starts at 50.6 pixels with 15.6-pixel corners: placed and sized on their
    // own, the corner would end a pixel before the edge beside it starts.
    const Rect r{101.2f, 101.2f, 600.6f, 400.6f};
    Sliced(r, 3.12f);
    runtime.Ui().DrawFrame();
    for (const float y : {r.y + 15.6f * 2 + 0.6f, r.y + r.height / 2}) {
        for (float x = r.x + 2; x < r.x + r.width - 2; x += 1) {
            const Color got = runtime.GetRenderer().ReadCanvasPixel({x, y});
            ASSERT_GT(got.r + got.g + got.b, 0.5f) << "a gap at " << x << "," << y;
        }
    }
    for (float y = r.y + 2; y < r.y + r.height - 2; y += 1) {
        const Color got = runtime.GetRenderer().ReadCanvasPixel({r.x + r.width / 2, y});
        ASSERT_GT(got.r + got.g + got.b, 0.5f) << "a gap at y " << y;
    }
}

TEST_F(SlicedImage, WithoutBordersThePictureStretchesWhole) {
    Image& image = Sliced({100, 100, 600, 300}, 3);
    image.border = {};
    ExpectColor({160, 150}, kTopLeft);  // the corner now covers the first 200 x 100 units
    ExpectColor({400, 250}, kMiddle);
}

}  // namespace
}  // namespace engine
