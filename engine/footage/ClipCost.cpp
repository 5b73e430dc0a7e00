/*
 * Measures what a clip costs to play from the parameters of its video stream, and words the
 * result. The path form opens the file and hands it to the form taking an open MediaFile, which
 * fills in a ClipCost that Describe turns into text.
 */
#include "engine/footage/ClipCost.h"

#include <cmath>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "engine/footage/ClipImportPlan.h"
#include "engine/media/FrameConverter.h"
#include "engine/media/MediaFile.h"

namespace engine {

std::string ClipCost::Describe() const {
    // Rounded for reading: 29.97 is shown as 30.
    const long rate = std::lround(framesPerSecond);
    return std::to_string(width) + " x " + std::to_string(height) + ", " + std::to_string(rate) +
           " pictures a second, " + codec + " " + pixelFormat + " (" + std::to_string(bitDepth) + "-bit)";
}

ClipCost MeasureClipCost(const std::filesystem::path& file) {
    const MediaFile media(file, false, AVIOInterruptCB{nullptr, nullptr}, [] { return 1; });
    return MeasureClipCost(media);
}

ClipCost MeasureClipCost(const MediaFile& media) {
    const MediaInfo& info = media.Info();
    const AVCodecParameters& video = *media.Format().streams[media.VideoIndex()]->codecpar;
    ClipCost cost;
    cost.width = info.DisplayWidth();
    cost.height = info.DisplayHeight();
    cost.framesPerSecond = info.frameRate;
    cost.codec = avcodec_get_name(video.codec_id);
    const char* format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(video.format));
    cost.pixelFormat = format ? format : "unknown";
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(video.format));
    // A pixel format FFmpeg has no descriptor for counts as 8-bit.
    cost.bitDepth = descriptor ? descriptor->comp[0].depth : 8;
    cost.converted = !FrameConverter::PassesThrough(video.format);
    constexpr double kGamePixels = static_cast<double>(GameClipFormat::Width) * GameClipFormat::Height;
    const double pixels = static_cast<double>(cost.width) * cost.height;
    // A 1080 x 1920 clip at 60 has 2.25 times the pixels and twice the rate, so 4.5.
    cost.decodeRatio = pixels * cost.framesPerSecond / (kGamePixels * GameClipFormat::FramesPerSecond);
    // The same clip gives 2.25 unconverted, or 2.25 * 4 / 1.5 = 6 converted.
    cost.memoryRatio = pixels * (cost.converted ? 4.0 : 1.5) / (kGamePixels * 1.5);
    return cost;
}

}  // namespace engine
