#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/footage/ClipCost.h"
#include "engine/footage/ClipImport.h"
#include "engine/footage/ClipThumbnails.h"
#include "engine/footage/LoopSearch.h"
#include "engine/media/FfmpegHandles.h"
#include "engine/media/MediaFile.h"
#include "tests/support/RecordingProbe.h"
#include "tests/support/TempFolder.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

// Clips made by make-footage:
//   phone.mp4     a phone's portrait clip: stored 1920 x 1080 with a display matrix that turns it upright
//                 (1080 x 1920, red above blue), HEVC 10-bit, 60 fps, 1 s, stereo AAC sound
//   odd.mkv       361 x 643, a variable rate (three of every five pictures at 60 fps), FFV1 yuv444p, 2 s,
//                 mono AAC sound
//   landscape.mp4 640 x 360 H.264, 30 fps, 0.5 s
//   game.mp4      720 x 1280 H.264 yuv420p, 30 fps, as the game's clips are
//   breath.mp4    180 x 320, 30 fps, 3.2 s: two bars move so that only pictures 3 and 93 are alike
//   broken.mp4    text
namespace engine {
namespace {

std::filesystem::path Clip(const std::string& name) {
    return std::filesystem::path(REELPLAY_FOOTAGE_CLIPS) / name;
}

// What an import's output holds, read back with FFmpeg's own probe.
struct Probed {
    int width = 0;
    int height = 0;
    std::string codec;
    std::string pixelFormat;
    AVRational rate{0, 1};
    bool displayMatrix = false;
    std::vector<double> pictureTimes;  // in file order
    std::vector<int> keyPictures;      // indices (in presentation order) of the key pictures
    std::string soundCodec;
    int soundRate = 0;
    int soundChannels = 0;
    double soundSeconds = 0;
};

Probed Probe(const std::filesystem::path& file) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open");
    FormatContextPtr format(raw);
    avformat_find_stream_info(format.get(), nullptr);
    Probed probed;
    const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVStream& stream = *format->streams[video];
    probed.width = stream.codecpar->width;
    probed.height = stream.codecpar->height;
    probed.codec = avcodec_get_name(stream.codecpar->codec_id);
    const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream.codecpar->format));
    probed.pixelFormat = pixels ? pixels : "";
    probed.rate = stream.r_frame_rate;
    probed.displayMatrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr) != nullptr;
    const int sound = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (sound >= 0) {
        const AVStream& audio = *format->streams[sound];
        probed.soundCodec = avcodec_get_name(audio.codecpar->codec_id);
        probed.soundRate = audio.codecpar->sample_rate;
        probed.soundChannels = audio.codecpar->ch_layout.nb_channels;
        probed.soundSeconds = static_cast<double>(audio.duration) * av_q2d(audio.time_base);
    }
    std::vector<std::pair<double, bool>> packets;
    PacketPtr packet = MakePacket();
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == video)
            packets.emplace_back(static_cast<double>(packet->pts) * av_q2d(stream.time_base),
                                 (packet->flags & AV_PKT_FLAG_KEY) != 0);
        av_packet_unref(packet.get());
    }
    std::sort(packets.begin(), packets.end());
    for (std::size_t i = 0; i < packets.size(); ++i) {
        probed.pictureTimes.push_back(packets[i].first);
        if (packets[i].second) probed.keyPictures.push_back(static_cast<int>(i));
    }
    return probed;
}

// The mean colour of a band of rows of an RGBA picture.
std::array<double, 3> BandColour(const test::DecodedPicture& picture, int fromRow, int toRow) {
    std::array<double, 3> sum{};
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c)
                sum[static_cast<std::size_t>(c)] +=
                    picture.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.pitch) +
                                 static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)];
    for (double& each : sum) each /= static_cast<double>(picture.width) * (toRow - fromRow);
    return sum;
}

ImportReport Import(const std::string& clip, const std::filesystem::path& out, ClipRole role,
                    std::optional<double> from = {}, std::optional<double> to = {}) {
    ImportRequest request;
    request.in = Clip(clip);
    request.out = out;
    request.role = role;
    request.from = from;
    request.to = to;
    return ImportClip(request);
}

// Every picture 1/30 s after the one before, and a key picture at the start of each second.
void ExpectSteadyGameRate(const Probed& probed) {
    ASSERT_FALSE(probed.pictureTimes.empty());
    for (std::size_t i = 1; i < probed.pictureTimes.size(); ++i)
        ASSERT_NEAR(probed.pictureTimes[i] - probed.pictureTimes[i - 1], 1.0 / 30, 1e-3) << "picture " << i;
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(probed.pictureTimes.size()); i += 30) expected.push_back(i);
    std::vector<int> keys;
    for (int key : probed.keyPictures)
        if (key % 30 == 0) keys.push_back(key);
    EXPECT_EQ(keys, expected);
}

TEST(ImportClip, MakesAPhoneClipUprightAtTheGamesSizeRateAndFormat) {
    const test::TempFolder folder("import");
    const ImportReport report = Import("phone.mp4", folder.Path() / "idle.mp4", ClipRole::Idle);
    EXPECT_EQ(report.in.codec, "hevc");
    EXPECT_EQ(report.in.bitDepth, 10);
    EXPECT_EQ(report.in.rotation, 90);

    const Probed probed = Probe(folder.Path() / "idle.mp4");
    EXPECT_EQ(probed.width, 720);
    EXPECT_EQ(probed.height, 1280);
    EXPECT_EQ(probed.codec, "h264");
    EXPECT_EQ(probed.pixelFormat, "yuv420p");
    EXPECT_EQ(probed.rate.num, 30 * probed.rate.den);
    EXPECT_FALSE(probed.displayMatrix) << "the turn is in the pictures, not asked of the player";
    EXPECT_EQ(probed.pictureTimes.size(), 30U) << "1 s at 30 pictures a second";
    ExpectSteadyGameRate(probed);
    EXPECT_TRUE(probed.soundCodec.empty()) << "an idle loop plays without sound";

    // Upright as the phone showed it: red above blue.
    test::RecordingReader reader(folder.Path() / "idle.mp4");
    const std::vector<test::DecodedPicture> pictures = reader.Pictures();
    ASSERT_FALSE(pictures.empty());
    const auto top = BandColour(pictures[0], 100, 500);
    const auto bottom = BandColour(pictures[0], 800, 1200);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 60);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "idle.mp4.part"));
}

TEST(ImportClip, KeepsSoundOnlyForTheRolesThatPlayIt) {
    const test::TempFolder folder("import-sound");
    struct Case {
        ClipRole role;
        bool sound;
    };
    for (const Case& c :
         {Case{ClipRole::Idle, false}, Case{ClipRole::Smile, false}, Case{ClipRole::Laughter, false},
          Case{ClipRole::Chapter, false}, Case{ClipRole::Final, true}, Case{ClipRole::Preview, true}}) {
        const std::string name = std::string(ClipRoleName(c.role)) + ".mp4";
        Import("phone.mp4", folder.Path() / name, c.role);
        const Probed probed = Probe(folder.Path() / name);
        EXPECT_EQ(!probed.soundCodec.empty(), c.sound) << name;
        if (c.sound) {
            EXPECT_EQ(probed.soundCodec, "aac");
            EXPECT_EQ(probed.soundRate, 48000);
            EXPECT_EQ(probed.soundChannels, 2);
            EXPECT_NEAR(probed.soundSeconds, 1.0, 0.05) << name << ": as long as its pictures";
        }
    }
}

TEST(ImportClip, MakesAnOddSizedVariableRateClipEvenAndSteady) {
    const test::TempFolder folder("import-odd");
    const ImportReport report = Import("odd.mkv", folder.Path() / "final.mp4", ClipRole::Final);
    EXPECT_TRUE(report.in.variableRate);
    const Probed probed = Probe(folder.Path() / "final.mp4");
    EXPECT_EQ(probed.width, 360);
    EXPECT_EQ(probed.height, 640);
    EXPECT_EQ(probed.pixelFormat, "yuv420p");
    ExpectSteadyGameRate(probed);
    EXPECT_NEAR(static_cast<double>(probed.pictureTimes.size()) / 30, 2.0, 0.1);
    EXPECT_EQ(probed.soundChannels, 1);
    EXPECT_EQ(probed.soundRate, 44100);
}

TEST(ImportClip, KeepsTheStretchAsked) {
    const test::TempFolder folder("import-stretch");
    Import("breath.mp4", folder.Path() / "loop.mp4", ClipRole::Idle, 0.1, 3.1);
    const Probed probed = Probe(folder.Path() / "loop.mp4");
    ASSERT_EQ(probed.pictureTimes.size(), 90U);
    // Its first picture is the footage's picture 3, its last picture 92.
    const std::vector<Thumbnail> source = ReadThumbnails(Clip("breath.mp4"));
    const std::vector<Thumbnail> made = ReadThumbnails(folder.Path() / "loop.mp4");
    EXPECT_LT(Difference(made.front(), source[3]), 1.5);
    EXPECT_LT(Difference(made.back(), source[92]), 1.5);
    EXPECT_GT(Difference(made.front(), source[0]), 4) << "the pictures before the stretch are left out";
}

TEST(ImportClip, RefusesWhatItCannotMakeAndLeavesNothing) {
    const test::TempFolder folder("import-bad");
    struct Case {
        std::string clip;
        std::optional<double> from, to;
        std::string says;
    };
    for (const Case& c :
         {Case{"broken.mp4", {}, {}, "broken.mp4"}, Case{"missing.mp4", {}, {}, "missing.mp4"},
          Case{"breath.mp4", 2.0, 1.0, "is empty"}}) {
        try {
            Import(c.clip, folder.Path() / "out.mp4", ClipRole::Idle, c.from, c.to);
            ADD_FAILURE() << c.clip << " was imported";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << c.clip;
    }
    ImportRequest self;
    self.in = self.out = Clip("game.mp4");
    EXPECT_THROW(ImportClip(self), std::runtime_error);
}

TEST(PlanPicture, CropsToThePortraitScreenAndNeverScalesUp) {
    struct Case {
        int width, height;
        ClipRole role;
        Rect crop;
        int outWidth, outHeight;
    };
    const Case cases[] = {
        {1080, 1920, ClipRole::Idle, {0, 0, 1080, 1920}, 720, 1280},
        {2160, 3840, ClipRole::Smile, {0, 0, 2160, 3840}, 720, 1280},
        // A landscape clip keeps its middle at the screen's proportions; 606 wide is below 720: kept.
        {1920, 1080, ClipRole::Chapter, {656, 0, 606, 1080}, 606, 1080},
        // A 3:4 portrait loses a band either side, a 20:9 phone's one above and below.
        {1440, 1920, ClipRole::Final, {180, 0, 1080, 1920}, 720, 1280},
        {1080, 2400, ClipRole::Laughter, {0, 240, 1080, 1920}, 720, 1280},
        {361, 643, ClipRole::Idle, {0, 0, 360, 640}, 360, 640},
        // The preview is shown whole.
        {1920, 1080, ClipRole::Preview, {0, 0, 1920, 1080}, 720, 404},
        {361, 643, ClipRole::Preview, {0, 0, 360, 642}, 360, 642},
    };
    for (const Case& c : cases) {
        const PicturePlan plan = PlanPicture(c.width, c.height, c.role);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                                 std::string(ClipRoleName(c.role));
        EXPECT_EQ(plan.crop, c.crop) << name;
        EXPECT_EQ(plan.width, c.outWidth) << name;
        EXPECT_EQ(plan.height, c.outHeight) << name;
    }
}

TEST(PlanPicture, StoredRectIsTheCropBeforeTheTurn) {
    // A stored 8 x 4 picture; each turn maps an upright pixel back to the stored one it came from.
    const int storedWidth = 8, storedHeight = 4;
    const Rect crop{1, 0, 3, 2};  // upright, within both 8 x 4 and 4 x 8
    for (int rotation : {0, 90, 180, 270}) {
        const bool turned = rotation % 180 != 0;
        const int uprightWidth = turned ? storedHeight : storedWidth;
        const int uprightHeight = turned ? storedWidth : storedHeight;
        ASSERT_LE(crop.x + crop.width, uprightWidth);
        ASSERT_LE(crop.y + crop.height, uprightHeight);
        const Rect stored = StoredRect(crop, storedWidth, storedHeight, rotation);
        for (int uy = crop.y; uy < crop.y + crop.height; ++uy)
            for (int ux = crop.x; ux < crop.x + crop.width; ++ux) {
                // The stored pixel that the clockwise turn puts at (ux, uy).
                int sx = ux, sy = uy;
                if (rotation == 90) sx = uy, sy = storedHeight - 1 - ux;
                if (rotation == 180) sx = storedWidth - 1 - ux, sy = storedHeight - 1 - uy;
                if (rotation == 270) sx = storedWidth - 1 - uy, sy = ux;
                EXPECT_TRUE(sx >= stored.x && sx < stored.x + stored.width && sy >= stored.y &&
                            sy < stored.y + stored.height)
                    << rotation << ": (" << ux << ", " << uy << ")";
            }
        EXPECT_EQ(stored.width * stored.height, crop.width * crop.height) << rotation;
    }
}

TEST(FindLoop, FindsTheFootagesBestWrap) {
    const std::vector<Thumbnail> pictures = ReadThumbnails(Clip("breath.mp4"));
    ASSERT_EQ(pictures.size(), 96U);
    const std::optional<LoopChoice> loop = FindLoop(pictures, 2.0);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->start, 3);
    EXPECT_EQ(loop->end, 93);
    EXPECT_NEAR(loop->startSeconds, 0.1, 1e-3);
    EXPECT_NEAR(loop->endSeconds, 3.1, 1e-3);
    EXPECT_FALSE(JumpShows(loop->jump, TypicalStep(pictures)));
    // Shorter than it can hold: no loop.
    EXPECT_FALSE(FindLoop(pictures, 3.3));
}

// Thumbnails of flat grey levels, 1/30 s apart.
std::vector<Thumbnail> Flat(const std::vector<int>& levels) {
    std::vector<Thumbnail> pictures;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Thumbnail t;
        t.grey.fill(static_cast<std::uint8_t>(levels[i]));
        t.seconds = static_cast<double>(i) / 30;
        pictures.push_back(t);
    }
    return pictures;
}

TEST(FindLoop, AStillStretchIsNotTakenForALoop) {
    // Half a second standing still, then a slow rise: two still pictures match exactly, but are too close.
    std::vector<int> levels(15, 50);
    for (int i = 0; i < 75; ++i) levels.push_back(50 + i);
    const std::optional<LoopChoice> loop = FindLoop(Flat(levels), 2.0);
    ASSERT_TRUE(loop);
    EXPECT_GE(loop->endSeconds - loop->startSeconds, 2.0 - 1e-6);
}

TEST(FindLoop, MatchesTheDirectionOfTheMotion) {
    // Up and down: level 60 comes on the way up at pictures 10 and 70, and on the way down at 50 and 110.
    // A wrap between two rising pictures is seamless; 10 against 110 (falling) matches in level only,
    // and would win as the longer loop if the motion's direction were not weighed.
    std::vector<int> levels;
    for (int i = 0; i <= 110; ++i) {
        const int phase = i % 60;
        levels.push_back(phase < 30 ? 50 + phase : 110 - phase);
    }
    const std::optional<LoopChoice> loop = FindLoop(Flat(levels), 1.5);
    ASSERT_TRUE(loop);
    EXPECT_EQ((loop->end - loop->start) % 60, 0) << loop->start << " to " << loop->end;
}

TEST(FindEntry, TakesThePictureClosestToTheTargetFromTheEarliestTime) {
    const std::vector<Thumbnail> clip = Flat({10, 40, 80, 41, 39, 90});
    Thumbnail target = clip[1];
    const auto any = FindEntry(clip, target, 0);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->picture, 1);
    const auto late = FindEntry(clip, target, 2.5 / 30);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->picture, 3);
    EXPECT_DOUBLE_EQ(late->difference, 1);
    EXPECT_FALSE(FindEntry(clip, target, 1.0));
}

TEST(ClipThumbnails, TheEndsReadBySeekingAreTheClipsOwn) {
    const std::vector<Thumbnail> all = ReadThumbnails(Clip("breath.mp4"));
    // Opened here, or open already with some of it read (as the content check leaves a clip).
    MediaFile opened(Clip("breath.mp4"), false, AVIOInterruptCB{nullptr, nullptr}, [] { return 1; });
    PacketPtr packet = MakePacket();
    FramePtr picture = MakeFrame();
    while (avcodec_receive_frame(&opened.Video(), picture.get()) != 0) {
        ASSERT_GE(av_read_frame(&opened.Format(), packet.get()), 0);
        if (packet->stream_index == opened.VideoIndex()) avcodec_send_packet(&opened.Video(), packet.get());
        av_packet_unref(packet.get());
    }
    for (const ClipEnds& ends :
         {ReadClipEnds(Clip("breath.mp4")), ReadClipEnds(opened, Clip("breath.mp4"))}) {
        ASSERT_EQ(ends.first.size(), 2U);
        ASSERT_EQ(ends.last.size(), 2U);
        EXPECT_EQ(ends.first[0].grey, all[0].grey);
        EXPECT_EQ(ends.first[1].grey, all[1].grey);
        EXPECT_EQ(ends.last[0].grey, all[all.size() - 2].grey);
        EXPECT_EQ(ends.last[1].grey, all.back().grey);
        EXPECT_NEAR(ends.last[1].seconds, all.back().seconds, 1e-6);
    }
}

TEST(ClipCost, WeighsAPhoneClipAgainstTheGamesOwn) {
    const ClipCost phone = MeasureClipCost(Clip("phone.mp4"));
    EXPECT_NEAR(phone.decodeRatio, 4.5, 0.01) << "1080 x 1920 at 60 against 720 x 1280 at 30";
    EXPECT_TRUE(phone.converted) << "10-bit pictures are converted to RGBA";
    EXPECT_NEAR(phone.memoryRatio, 2.25 * 4 / 1.5, 0.01);
    EXPECT_TRUE(phone.FarAbove());
    const ClipCost game = MeasureClipCost(Clip("game.mp4"));
    EXPECT_NEAR(game.decodeRatio, 1.0, 0.01);
    EXPECT_NEAR(game.memoryRatio, 1.0, 0.01);
    EXPECT_FALSE(game.FarAbove());
}

}  // namespace
}  // namespace engine
