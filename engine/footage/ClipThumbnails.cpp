/*
 * Turns a video into small grey thumbnails, either of every picture or of just the first and last
 * two. DecodeRest runs the decoder and hands each picture to a callback, which shrinks it, settles
 * its time and says whether to go on. The open MediaFile carries the reading position from one
 * pass to the next, so ReadEnds has to be given one that stands at the clip's start.
 */
#include "engine/footage/ClipThumbnails.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/media/FfmpegHandles.h"
#include "engine/media/MediaFile.h"

namespace engine {

namespace {

constexpr int kSide = static_cast<int>(Thumbnail::Side);

// Shrinks decoded pictures to thumbnails; the scaler is kept while the pictures keep their format.
class Shrinker {
public:
    Thumbnail Shrink(const AVFrame& picture, double seconds) {
        // sws_getCachedContext takes over the old scaler, returning it when the format still fits
        // and freeing it otherwise. Ownership is therefore released first; keeping it would free
        // the scaler twice.
        _context.reset(sws_getCachedContext(_context.release(), picture.width, picture.height,
                                            static_cast<AVPixelFormat>(picture.format), kSide, kSide,
                                            AV_PIX_FMT_GRAY8, SWS_AREA, nullptr, nullptr, nullptr));
        if (!_context) throw std::runtime_error("pictures of this format cannot be shrunk");
        Thumbnail thumbnail;
        thumbnail.seconds = seconds;
        // Grey has a single plane, written straight into the thumbnail; a pitch of 32 bytes leaves
        // no gaps between its rows.
        std::uint8_t* planes[4] = {thumbnail.grey.data(), nullptr, nullptr, nullptr};
        int pitches[4] = {kSide, 0, 0, 0};
        sws_scale(_context.get(), picture.data, picture.linesize, 0, picture.height, planes, pitches);
        return thumbnail;
    }

private:
    SwsContextPtr _context;
};

// Decodes the video from where reading stands, handing each picture and its time to `take` until it
// returns false or the video ends.
void DecodeRest(MediaFile& media, const std::function<bool(const AVFrame&, double)>& take) {
    // The decoder is emptied before it is fed, so a packet is sent only once it has asked for
    // more. Pictures may come out several packets late, which is why the end of the file does not
    // end the loop.
    AVCodecContext& video = media.Video();
    PacketPtr packet = MakePacket();
    FramePtr frame = MakeFrame();
    bool draining = false;
    while (true) {
        const int received = avcodec_receive_frame(&video, frame.get());
        if (received == 0) {
            // The picture is valid only during this call, as its buffers are let go right after;
            // `take` must copy what it wants to keep.
            const bool more = take(*frame, media.VideoSeconds(frame->best_effort_timestamp));
            av_frame_unref(frame.get());
            if (!more) return;
            continue;
        }
        if (received != AVERROR(EAGAIN) || draining) break;
        if (av_read_frame(&media.Format(), packet.get()) < 0) {
            draining = true;
            // An empty packet tells the decoder that no more will come, so it gives up the
            // pictures it still holds back and then reports the end.
            avcodec_send_packet(&video, nullptr);
            continue;
        }
        if (packet->stream_index == media.VideoIndex()) avcodec_send_packet(&video, packet.get());
        // Packets of other streams are released here too; the next read would otherwise overwrite
        // the reference and leak the data.
        av_packet_unref(packet.get());
    }
}

// `threads` 0 lets FFmpeg choose; one is the cheaper where many clips are read side by side.
MediaFile Open(const std::filesystem::path& file, int threads) {
    return MediaFile(file, false, AVIOInterruptCB{nullptr, nullptr}, [threads] { return threads; });
}

[[noreturn]] void NoPicture(const std::filesystem::path& file) {
    throw std::runtime_error("Video '" + file.string() + "' holds no picture that can be decoded");
}

// Pictures without a time follow the one before by a frame.
double TimeOf(double seconds, double previous, double frameRate) {
    // At 25 pictures a second, an untimed picture after one at 2.0 s gets 2.04 s. Callers start
    // from minus one frame, so an untimed first picture gets 0.
    return std::isnan(seconds) ? previous + 1.0 / frameRate : seconds;
}

}  // namespace

double Difference(const Thumbnail& a, const Thumbnail& b) {
    int total = 0;
    // The sum is at most 1024 * 255 = 261120, well within an int.
    for (std::size_t i = 0; i < a.grey.size(); ++i) total += std::abs(int{a.grey[i]} - int{b.grey[i]});
    return static_cast<double>(total) / static_cast<double>(a.grey.size());
}

std::vector<Thumbnail> ReadThumbnails(const std::filesystem::path& file,
                                      const std::function<void(double done, double total)>& progress) {
    MediaFile media = Open(file, 0);
    Shrinker shrinker;
    std::vector<Thumbnail> thumbnails;
    const double rate = media.Info().frameRate;
    DecodeRest(media, [&](const AVFrame& picture, double seconds) {
        const double previous = thumbnails.empty() ? -1.0 / rate : thumbnails.back().seconds;
        // The whole clip stays in memory at about 1 KB a picture: a minute at 30 a second is 1800
        // thumbnails, under 2 MB.
        thumbnails.push_back(shrinker.Shrink(picture, TimeOf(seconds, previous, rate)));
        if (progress) progress(thumbnails.back().seconds, media.Info().duration);
        return true;
    });
    if (thumbnails.empty()) NoPicture(file);
    return thumbnails;
}

namespace {

// The ends from where reading stands, the clip's start.
ClipEnds ReadEnds(MediaFile& media, const std::filesystem::path& file) {
    // The end is read from the key picture before the clip's last half second; a short clip, or one
    // that cannot seek, is read through.
    constexpr double kEndSeconds = 0.5;
    Shrinker shrinker;
    ClipEnds ends;
    const double rate = media.Info().frameRate;
    const double duration = media.Info().duration;
    // Clips of up to 2 s are read in one pass, which fills both ends; a 10 s clip is left after
    // two pictures and taken up again before 9.5 s.
    const bool seekToEnd = duration > 4 * kEndSeconds;
    std::deque<Thumbnail> last;
    const auto keepLast = [&](const AVFrame& picture, double seconds) {
        const double previous = last.empty() ? -1.0 / rate : last.back().seconds;
        last.push_back(shrinker.Shrink(picture, TimeOf(seconds, previous, rate)));
        // Only the newest two are held, so whenever decoding stops these are the last two
        // pictures.
        if (last.size() > 2) last.pop_front();
        return true;
    };
    DecodeRest(media, [&](const AVFrame& picture, double seconds) {
        keepLast(picture, seconds);
        if (ends.first.size() < 2) ends.first.push_back(last.back());
        return ends.first.size() < 2 || !seekToEnd;
    });
    if (ends.first.empty()) NoPicture(file);
    if (seekToEnd) {
        // Drops the opening pictures, which must not pass for the clip's end.
        last.clear();
        if (media.SeekBefore(duration - kEndSeconds)) {
            DecodeRest(media, keepLast);
        } else {
            // The first pass has already used up the opening pictures, so without seeking the clip
            // is opened afresh and read through.
            MediaFile again = Open(file, 1);
            DecodeRest(again, keepLast);
        }
    }
    ends.last.assign(last.begin(), last.end());
    return ends;
}

}  // namespace

ClipEnds ReadClipEnds(const std::filesystem::path& file) {
    MediaFile media = Open(file, 1);
    return ReadEnds(media, file);
}

ClipEnds ReadClipEnds(MediaFile& media, const std::filesystem::path& file) {
    // Reading moves `media` on, so a caller that goes on using it must not count on its old
    // position.
    if (media.SeekBefore(0)) return ReadEnds(media, file);
    MediaFile again = Open(file, 1);
    return ReadEnds(again, file);
}

}  // namespace engine
