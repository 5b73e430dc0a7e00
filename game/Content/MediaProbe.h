#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AudioDevice;
class MediaFile;
}  // namespace engine

namespace game {

// Opens media files with the libraries that will play them and reads the first of what they hold:
// FFmpeg decodes a video's first picture, SDL_image loads a picture, SDL_mixer loads a sound and
// must give at least one block of it. A file that passes can be played; one that fails gets the
// reason. Sounds need an open mixer: the one the game runs is used, or a silent one is opened for
// the probe's lifetime. Main thread only, but for the calls below that say otherwise.
class MediaProbe {
public:
    using VideoReader = std::function<void(engine::MediaFile&)>;

    MediaProbe();
    ~MediaProbe();
    MediaProbe(const MediaProbe&) = delete;
    MediaProbe& operator=(const MediaProbe&) = delete;

    // Each gives nothing when the file can be played, otherwise why it cannot.
    std::optional<std::string> Video(const std::filesystem::path& file, const VideoReader& then = {}) {
        return VideoOnAnyThread(file, then);
    }
    static std::optional<std::string> Picture(const std::filesystem::path& file);
    std::optional<std::string> Sound(const std::filesystem::path& file);

    // Videos may also be probed on other threads, several at once. `then`, when given, reads more of a
    // video that plays while it is open, so that it is not opened again for that; it must not throw.
    static std::optional<std::string> VideoOnAnyThread(const std::filesystem::path& file,
                                                       const VideoReader& then = {});

private:
    // How much of a sound file is decoded to prove it plays: the headers and a second or two of sound.
    static constexpr std::size_t kSoundPrefixBytes = std::size_t{64} * 1024;

    // True when the file's first `bytes` load as a sound of at least one sample.
    static bool LoadsAsSound(const std::filesystem::path& file, std::size_t bytes);
    // Empty when a mixer is open; otherwise why none could be.
    std::string OpenMixer();

    std::unique_ptr<engine::AudioDevice> _mixer;
    std::optional<std::string> _mixerError;
};

}  // namespace game
