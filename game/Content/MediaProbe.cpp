#include "game/Content/MediaProbe.h"

#include <exception>
#include <fstream>
#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioConfig.h"
#include "engine/audio/AudioDevice.h"
#include "engine/media/FfmpegError.h"
#include "engine/media/FfmpegHandles.h"
#include "engine/media/FrameConverter.h"
#include "engine/media/MediaFile.h"
#include "engine/media/MediaOpenError.h"

namespace game {

namespace {

struct FileCloser {
    void operator()(SDL_RWops* file) const { SDL_RWclose(file); }
};
using FilePtr = std::unique_ptr<SDL_RWops, FileCloser>;

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// The libraries get a handle we close ourselves: SDL_mixer leaks the file of a sound too short to
// tell its format when it is left to close it.
FilePtr OpenFile(const std::filesystem::path& file, std::string& error) {
    FilePtr opened(SDL_RWFromFile(file.c_str(), "rb"));
    if (!opened) error = std::string("it cannot be opened: ") + SDL_GetError();
    return opened;
}

// MediaFile's message names the file, which the content problem names already.
std::string Reason(const std::string& message, const std::filesystem::path& file) {
    const std::string prefix = "Video '" + file.string() + "' cannot be played: ";
    return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

// Reads packets until the video stream gives a picture, which is converted as the player converts it.
std::optional<std::string> DecodeFirstPicture(engine::MediaFile& media) {
    std::string damage;
    AVCodecContext& video = media.Video();
    engine::PacketPtr packet = engine::MakePacket();
    engine::FramePtr frame = engine::MakeFrame();
    bool draining = false;
    while (true) {
        const int received = avcodec_receive_frame(&video, frame.get());
        if (received == 0) {
            engine::FrameConverter().Convert(std::move(frame));
            return std::nullopt;
        }
        if (received != AVERROR(EAGAIN)) {
            if (received != AVERROR_EOF) damage = engine::FfmpegErrorText(received);
            break;
        }
        if (draining) break;
        const int read = av_read_frame(&media.Format(), packet.get());
        if (read < 0) {
            if (read != AVERROR_EOF) damage = engine::FfmpegErrorText(read);
            // A null packet drains the pictures the decoder still holds.
            draining = true;
            avcodec_send_packet(&video, nullptr);
            continue;
        }
        if (packet->stream_index == media.VideoIndex()) {
            const int sent = avcodec_send_packet(&video, packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) damage = engine::FfmpegErrorText(sent);
        }
        av_packet_unref(packet.get());
    }
    return damage.empty() ? "it holds no picture" : "no picture can be decoded from it: " + damage;
}

}  // namespace

MediaProbe::MediaProbe() = default;
MediaProbe::~MediaProbe() = default;

std::optional<std::string> MediaProbe::VideoOnAnyThread(const std::filesystem::path& file,
                                                        const VideoReader& then) {
    try {
        // The player's decoder on one thread: frame threads would make the first picture wait for a whole
        // batch of them, and start a thread a core for each file.
        engine::MediaFile media(file, false, AVIOInterruptCB{nullptr, nullptr}, [] { return 1; });
        std::optional<std::string> reason = DecodeFirstPicture(media);
        if (!reason && then) then(media);
        return reason;
    } catch (const engine::MediaOpenError& e) {
        return Reason(e.what(), file);
    } catch (const std::exception& e) {
        return std::string("it cannot be decoded: ") + e.what();
    }
}

std::optional<std::string> MediaProbe::Picture(const std::filesystem::path& file) {
    std::string error;
    const FilePtr opened = OpenFile(file, error);
    if (!opened) return error;
    const std::unique_ptr<SDL_Surface, SurfaceFreer> surface(IMG_Load_RW(opened.get(), 0));
    if (!surface) return std::string("it cannot be loaded as a picture: ") + IMG_GetError();
    if (surface->w <= 0 || surface->h <= 0) return "it holds an empty picture";
    return std::nullopt;
}

std::optional<std::string> MediaProbe::Sound(const std::filesystem::path& file) {
    if (const std::string mixer = OpenMixer(); !mixer.empty()) return "no mixer to load it with: " + mixer;
    // Its first blocks prove it plays: decoding a minute of music whole took a tenth of a second a track.
    // Only a file whose start does not give a sound is decoded whole, for the reason.
    if (LoadsAsSound(file, kSoundPrefixBytes)) return std::nullopt;
    std::string error;
    const FilePtr opened = OpenFile(file, error);
    if (!opened) return error;
    const engine::AudioClip::ChunkPtr chunk(Mix_LoadWAV_RW(opened.get(), 0));
    if (!chunk) return std::string("it cannot be loaded as a sound: ") + Mix_GetError();
    if (chunk->alen == 0) return "it holds no sound";
    return std::nullopt;
}

bool MediaProbe::LoadsAsSound(const std::filesystem::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> start(bytes);
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    const auto length = static_cast<int>(in.gcount());
    if (length <= 0) return false;
    const FilePtr memory(SDL_RWFromConstMem(start.data(), length));
    if (!memory) return false;
    const engine::AudioClip::ChunkPtr chunk(Mix_LoadWAV_RW(memory.get(), 0));
    return chunk && chunk->alen > 0;
}

std::string MediaProbe::OpenMixer() {
    if (_mixer) return "";
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) return "";
    if (_mixerError) return *_mixerError;
    // Nothing is played: the dummy output only gives the mixer a format to decode to.
    engine::AudioConfig config;
    config.headless = true;
    config.mixChannels = 1;
    // Closing waits for the output's thread to finish a buffer: a short one keeps that quick.
    config.bufferFrames = 256;
    try {
        _mixer = std::make_unique<engine::AudioDevice>(config);
        return "";
    } catch (const std::exception& e) {
        _mixerError = e.what();
        return *_mixerError;
    }
}

}  // namespace game
