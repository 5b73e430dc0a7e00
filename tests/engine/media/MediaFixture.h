#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/ui/VideoSurface.h"
#include "tests/support/TestEngine.h"

namespace engine::test {

// Zeroes the payload of an MP4 file's top-level "mdat" boxes in place, keeping its size and header.
inline void ZeroMediaData(const std::filesystem::path& file) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(io)), std::istreambuf_iterator<char>());
    bool zeroed = false;
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        std::size_t size = 0;
        for (std::size_t i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
        if (size < 8 || at + size > bytes.size()) break;
        if (bytes.compare(at + 4, 4, "mdat") == 0) {
            io.clear();
            io.seekp(static_cast<std::streamoff>(at + 8));
            const std::string zeros(size - 8, '\0');
            io.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
            zeroed = true;
        }
        at += size;
    }
    if (!io || !zeroed) throw std::runtime_error("cannot zero the media data of " + file.string());
}

// Clips made once per build by make-test-clips (the ffmpeg tool), copied into StreamingAssets of a
// temp content folder of this test program, which may add files of its own beside them.
//   grey.mp4   64x64, 30 fps, 15 frames; frame n is a flat grey of luma 16 + 14n, so a pixel tells
//              which frame is on screen. Key frames every 5 frames, B-frames on.
//   tone.mp4   64x64 test pattern, 30 fps, 1 s, with a 440 Hz sine sound track.
//   red444.mp4 64x64 flat red in yuv444p (converted to RGBA on the way to the texture), 9 frames.
//   long.mp4   320x240 test pattern, 30 fps, 4 s, for closing a player while it decodes.
//   broken.mp4 text, no video at all.
//   sound.m4a  0.2 s of sine, no picture.
//   nopicture.mp4 grey.mp4 with every byte of its media data zeroed: the header is whole, and not
//              one picture decodes.
//   halves.mp4 160x90, left half red, right half blue, 9 frames.
//   phone.mp4  halves.mp4 with the display matrix of a portrait phone clip (turn 90 clockwise):
//              upright it is 90x160, red above blue, as the ffmpeg tool shows it.
//   upside.mp4 the same pictures turned 180: upright, blue on the left and red on the right.
class MediaClips {
public:
    static const MediaClips& Get() {
        static std::once_flag once;
        static std::unique_ptr<MediaClips> clips;
        std::call_once(once, [] { clips.reset(new MediaClips()); });
        return *clips;
    }

    ~MediaClips() {
        std::error_code ignored;
        std::filesystem::remove_all(contentDir, ignored);
    }

    std::filesystem::path contentDir;
    std::filesystem::path StreamingDir() const { return contentDir / "StreamingAssets"; }

private:
    MediaClips() {
        const std::filesystem::path made = REELPLAY_TEST_CLIPS;
        contentDir =
            std::filesystem::temp_directory_path() / ("reelplay-media-" + std::to_string(::getpid()));
        std::filesystem::remove_all(contentDir);
        std::filesystem::create_directories(StreamingDir());
        for (const char* name : {"grey.mp4", "tone.mp4", "red444.mp4", "long.mp4", "broken.mp4", "sound.m4a",
                                 "halves.mp4", "phone.mp4", "upside.mp4"}) {
            std::error_code error;
            std::filesystem::copy_file(made / name, StreamingDir() / name, error);
            if (error)
                throw std::runtime_error("cannot copy the test clip " + (made / name).string() + ": " +
                                         error.message() + " (made by the test_clips build target)");
        }
        std::filesystem::copy_file(StreamingDir() / "grey.mp4", StreamingDir() / "nopicture.mp4");
        ZeroMediaData(StreamingDir() / "nopicture.mp4");
    }
};

// Threads of this process now.
inline std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// A headless application with the clips' folder as content, and a full-canvas video surface.
class MediaTest : public ::testing::Test {
public:
    // Headless on the clips' folder, waiting as long as a slow (sanitizer) build needs so that every
    // due picture comes.
    static ApplicationConfig Headless() {
        ApplicationConfig config = HeadlessConfig(MediaClips::Get().contentDir, 108, 192);
        config.media.frameWaitLimit = std::chrono::seconds(5);
        return config;
    }

protected:
    MediaTest() : MediaTest(Headless()) {}
    explicit MediaTest(ApplicationConfig config) : app(Logged(std::move(config), log)) {
        engine.Scenes().Register("Main", [](Scene&) {});
        scene = &engine.Scenes().LoadScene("Main");
        GameObject& screen = scene->CreateObject("Screen");
        screen.Rect().StretchToParent();
        surface = &screen.AddComponent<VideoSurface>();
        surface->scaleMode = VideoScaleMode::Stretch;
    }

    void Step(float deltaTime = 1.0f / 30.0f) { runtime.Step(deltaTime); }
    void Steps(int count, float deltaTime = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) Step(deltaTime);
    }

    // The grey clip's frame index shown at the middle of the canvas: its luma steps by 14 a frame,
    // which is about 16.3 in RGB.
    int PictureIndex() {
        runtime.Ui().DrawFrame();
        const Color c = runtime.GetRenderer().ReadCanvasPixel({540, 960});
        return static_cast<int>(std::lround(c.g * 255.0f / (14.0f * 255.0f / 219.0f)));
    }

    static ApplicationConfig Logged(ApplicationConfig config, std::shared_ptr<ILogSink> sink) {
        config.engine.logSinks.push_back(std::move(sink));
        return config;
    }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Application app;
    Engine& engine = app.GetEngine();
    Runtime& runtime = app.GetRuntime();
    Scene* scene = nullptr;
    VideoSurface* surface = nullptr;
};

}  // namespace engine::test
