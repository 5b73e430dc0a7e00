#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/media/ClipPlayer.h"
#include "engine/media/MediaDecoder.h"
#include "engine/media/MediaSystem.h"
#include "engine/media/StreamingPlayer.h"
#include "tests/engine/media/MediaFixture.h"

namespace engine {
namespace {

using test::MediaClips;

struct TextureShape {
    int width = 0;
    int height = 0;
    Uint32 format = 0;
};

TextureShape ShapeOf(const VideoSurface& surface) {
    TextureShape shape;
    if (surface.Texture())
        SDL_QueryTexture(surface.Texture(), &shape.format, nullptr, &shape.width, &shape.height);
    return shape;
}

// On a 108 x 192 headless output (the software renderer): a canvas unit is a tenth of a pixel.
class PictureSizeTest : public test::MediaTest {
protected:
    explicit PictureSizeTest(ApplicationConfig config = Headless()) : MediaTest(std::move(config)) {}

    StreamingPlayer& Play(VideoSurface& on, const std::string& clip) {
        auto& player = on.gameObject().AddComponent<StreamingPlayer>();
        player.SetTargetSurface(&on);
        player.SetLooping(true);
        player.OpenMedia(clip, true);
        return player;
    }
    VideoSurface& Surface(const std::string& name, Rect canvas, VideoScaleMode mode) {
        GameObject& go = scene->CreateObject(name);
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
        go.Rect().anchoredPosition = {canvas.x, canvas.y};
        go.Rect().sizeDelta = {canvas.width, canvas.height};
        auto& made = go.AddComponent<VideoSurface>();
        made.scaleMode = mode;
        return made;
    }
    Color At(Vec2 canvas) {
        runtime.Ui().DrawFrame();
        return runtime.GetRenderer().ReadCanvasPixel(canvas);
    }
    // The main colour of a pixel: 'r', 'g', 'b', or 'k' for none (black).
    char Hue(Vec2 canvas) {
        const Color c = At(canvas);
        if (c.r > 0.6f && c.g < 0.3f && c.b < 0.3f) return 'r';
        if (c.b > 0.6f && c.r < 0.3f && c.g < 0.3f) return 'b';
        if (c.g > 0.6f && c.r < 0.3f && c.b < 0.3f) return 'g';
        return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f ? 'k' : '?';
    }
};

TEST_F(PictureSizeTest, TheSoftwareRendererGetsEachPictureAtItsShownSizeAsLaidOutNow) {
    EXPECT_TRUE(app.Media().ScalesOnDecoder());
    // long.mp4 is 320 x 240: fitted into 108 x 192 pixels it is shown at 108 x 81.
    surface->scaleMode = VideoScaleMode::Fit;
    Play(*surface, "long.mp4");
    Steps(3);
    TextureShape shape = ShapeOf(*surface);
    EXPECT_EQ(shape.width, 108);
    EXPECT_EQ(shape.height, 81);
    EXPECT_EQ(shape.format, Uint32{SDL_PIXELFORMAT_BGRA32});

    // Laid out again mid-play (half as wide, then stretched): the pictures follow within a few frames.
    surface->gameObject().Rect().StretchToParent();
    surface->gameObject().Rect().anchorMax = {0.5f, 1};
    Steps(12);
    shape = ShapeOf(*surface);
    EXPECT_EQ(shape.width, 54);
    EXPECT_EQ(shape.height, 41);
    surface->scaleMode = VideoScaleMode::Stretch;
    Steps(12);
    shape = ShapeOf(*surface);
    EXPECT_EQ(shape.width, 54);
    EXPECT_EQ(shape.height, 192);
}

TEST_F(PictureSizeTest, OneClipShownAtSeveralSizesGetsEachItsOwnAndNeverMoreThanItsOwnSize) {
    VideoSurface& small = Surface("Small", {0, 0, 400, 300}, VideoScaleMode::Stretch);
    VideoSurface& large = Surface("Large", {0, 300, 1080, 1620}, VideoScaleMode::Fill);
    Play(small, "long.mp4");
    Play(large, "long.mp4");
    Play(*surface, "grey.mp4");  // 64 x 64 stretched to 108 x 192: not made bigger
    Steps(4);
    EXPECT_EQ(ShapeOf(small).width, 40);
    EXPECT_EQ(ShapeOf(small).height, 30);
    // Filling 108 x 162 from 4:3 takes 216 x 162, which is within the clip's 320 x 240.
    EXPECT_EQ(ShapeOf(large).width, 216);
    EXPECT_EQ(ShapeOf(large).height, 162);
    EXPECT_EQ(ShapeOf(*surface).width, 36);
    EXPECT_EQ(ShapeOf(*surface).height, 64);
}

class PlanesTest : public PictureSizeTest {
protected:
    static ApplicationConfig Planes() {
        ApplicationConfig config = Headless();
        config.media.scaleOnDecoder = false;  // as a GPU renderer takes them
        return config;
    }
    PlanesTest() : PictureSizeTest(Planes()) {}
};

TEST_F(PlanesTest, ARendererThatTakesPlanesGetsThePicturesAsDecoded) {
    EXPECT_FALSE(app.Media().ScalesOnDecoder());
    Play(*surface, "long.mp4");
    Steps(3);
    const TextureShape shape = ShapeOf(*surface);
    EXPECT_EQ(shape.width, 320);
    EXPECT_EQ(shape.height, 240);
    EXPECT_EQ(shape.format, Uint32{SDL_PIXELFORMAT_IYUV});
}

// Turned upright on both ways of showing pictures, fitted into the full canvas: the phone clip's 9:16
// is the canvas's own, so it fills it, red above blue (sideways it would leave bars above and below,
// red on the left); the clip turned over shows blue on the left, with bars above and below.
class RotationTest : public PictureSizeTest, public ::testing::WithParamInterface<bool> {
protected:
    static ApplicationConfig Config(bool scaleOnDecoder) {
        ApplicationConfig config = Headless();
        config.media.scaleOnDecoder = scaleOnDecoder;
        return config;
    }
    RotationTest() : PictureSizeTest(Config(GetParam())) {}
};

TEST_P(RotationTest, APhoneClipShowsUpright) {
    surface->scaleMode = VideoScaleMode::Fit;
    StreamingPlayer& player = Play(*surface, "phone.mp4");
    Steps(2);
    EXPECT_EQ(player.Playback().Info().rotation, 90);
    EXPECT_EQ(Hue({540, 300}), 'r');
    EXPECT_EQ(Hue({540, 1600}), 'b');
    EXPECT_EQ(Hue({100, 300}), 'r') << "no bar: the picture is portrait";
}

TEST_P(RotationTest, AClipTurnedOverShowsUpright) {
    surface->scaleMode = VideoScaleMode::Fit;
    StreamingPlayer& player = Play(*surface, "upside.mp4");
    Steps(2);
    EXPECT_EQ(player.Playback().Info().rotation, 180);
    EXPECT_EQ(Hue({200, 960}), 'b');
    EXPECT_EQ(Hue({880, 960}), 'r');
    EXPECT_EQ(Hue({540, 300}), 'k');  // a bar
}

TEST_P(RotationTest, FilledTurnedClipsAreCroppedAroundTheirCentre) {
    // The phone clip filling the top half of the canvas: upright it is taller, so its middle shows,
    // red above blue; the one turned over fills the whole canvas with its middle, blue then red.
    VideoSurface& top = Surface("Top", {0, 0, 1080, 960}, VideoScaleMode::Fill);
    VideoSurface& full = Surface("Full", {0, 960, 1080, 960}, VideoScaleMode::Fill);
    Play(top, "phone.mp4");
    Play(full, "upside.mp4");
    Steps(2);
    EXPECT_EQ(Hue({540, 150}), 'r');
    EXPECT_EQ(Hue({540, 810}), 'b');
    EXPECT_EQ(Hue({60, 1440}), 'b');
    EXPECT_EQ(Hue({1020, 1440}), 'r');
}

INSTANTIATE_TEST_SUITE_P(OnTheDecoderAndAsPlanes, RotationTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "ScaledOnDecoder" : "Planes"; });

TEST(DecoderThreads, ClipsThatCannotKeepUpShareAFewThreads) {
    struct Case {
        int playing;
        int threads;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{2, 3}, Case{3, 2}, Case{4, 2}, Case{6, 1}, Case{40, 1}})
        EXPECT_EQ(MediaDecoder::ThreadsFor(c.playing), c.threads) << c.playing << " playing";
}

TEST(DecoderThreads, EachDecoderCountsItselfWhileItLives) {
    auto playing = std::make_shared<std::atomic<int>>(0);
    MediaDecoder::Options options;
    options.file = MediaClips::Get().StreamingDir() / "grey.mp4";
    options.playing = playing;
    {
        MediaDecoder first(options);
        MediaDecoder second(options);
        EXPECT_EQ(playing->load(), 2);
    }
    EXPECT_EQ(playing->load(), 0);
}

// Takes `count` pictures of a looping decoder as they come, as (loop, frame) pairs.
std::vector<std::pair<std::int64_t, std::int64_t>> TakePictures(MediaDecoder& decoder, int count) {
    std::vector<std::pair<std::int64_t, std::int64_t>> taken;
    const auto until = MediaDecoder::Clock::now() + std::chrono::seconds(20);
    while (static_cast<int>(taken.size()) < count && MediaDecoder::Clock::now() < until) {
        if (std::optional<DecodedFrame> frame = decoder.TakeFirst())
            taken.emplace_back(frame->loop, std::llround(frame->time * 30));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return taken;
}

std::vector<std::pair<std::int64_t, std::int64_t>> Consecutive(int count) {
    std::vector<std::pair<std::int64_t, std::int64_t>> pictures;
    pictures.reserve(count);
    for (int i = 0; i < count; ++i) pictures.emplace_back(i / 15, i % 15);
    return pictures;
}

TEST(DecoderThreads, AClipDecodesOnOneThreadWhileItKeepsUpAndTakesItsShareWhenItDoesNot) {
    // grey.mp4 has a key frame every 5 pictures: a clip that falls behind takes more threads at the
    // next one, and not a picture is lost or repeated on the way. Two clips already play: the share
    // is that of three.
    struct Case {
        double keepUpShare;
        int threads;
    };
    for (const Case c : {Case{0.75, 1}, Case{0, MediaDecoder::ThreadsFor(3)}}) {
        auto playing = std::make_shared<std::atomic<int>>(2);
        MediaDecoder::Options options;
        options.file = MediaClips::Get().StreamingDir() / "grey.mp4";
        options.playing = playing;
        options.looping = true;
        options.keepUpShare = c.keepUpShare;
        MediaDecoder decoder(options);
        ASSERT_TRUE(decoder.WaitForStart(MediaDecoder::Clock::now() + std::chrono::seconds(10)));
        EXPECT_EQ(decoder.VideoThreads(), 1);
        const int count = 3 * MediaDecoder::KeepUpWindow;
        EXPECT_EQ(TakePictures(decoder, count), Consecutive(count)) << "keep-up share " << c.keepUpShare;
        EXPECT_EQ(decoder.VideoThreads(), c.threads) << "keep-up share " << c.keepUpShare;
    }
}

}  // namespace
}  // namespace engine
