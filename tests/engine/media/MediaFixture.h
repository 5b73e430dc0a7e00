#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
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

// Clips made once per test program with the ffmpeg tool, in StreamingAssets of a temp content folder.
//   grey.mp4   64x64, 30 fps, 15 frames; frame n is a flat grey of luma 16 + 14n, so a pixel tells
//              which frame is on screen. Key frames every 5 frames, B-frames on.
//   tone.mp4   64x64 test pattern, 30 fps, 1 s, with a 440 Hz sine sound track.
//   red444.mp4 64x64 flat red in yuv444p (converted to RGBA on the way to the texture), 9 frames.
//   long.mp4   320x240 test pattern, 30 fps, 4 s, for closing a player while it decodes.
//   broken.mp4 text, no video at all.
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
        contentDir =
            std::filesystem::temp_directory_path() / ("reelplay-media-" + std::to_string(::getpid()));
        std::filesystem::create_directories(StreamingDir());
        Make(
            "grey.mp4",
            "-f lavfi -i \"color=c=black:s=64x64:r=30:d=0.5,geq=lum='16+14*N':cb=128:cr=128,format=yuv420p\" "
            "-c:v libx264 -qp 0 -g 5 -bf 2");
        Make("tone.mp4",
             "-f lavfi -i testsrc=size=64x64:rate=30:d=1 -f lavfi -i sine=frequency=440:duration=1 "
             "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest");
        Make("red444.mp4", "-f lavfi -i color=c=red:s=64x64:r=30:d=0.3 -c:v libx264 -qp 0 -pix_fmt yuv444p");
        Make("long.mp4", "-f lavfi -i testsrc=size=320x240:rate=30:d=4 -c:v libx264 -pix_fmt yuv420p -g 30");
        std::FILE* broken = std::fopen((StreamingDir() / "broken.mp4").c_str(), "w");
        std::fputs("this is not a video\n", broken);
        std::fclose(broken);
        Make("halves.mp4",
             "-f lavfi -i "
             "\"color=c=red:s=80x90:r=30:d=0.3[l];color=c=blue:s=80x90:r=30:d=0.3[r];[l][r]hstack\" "
             "-c:v libx264 -pix_fmt yuv420p");
        // The rotation goes into the display matrix when the stream is copied (this ffmpeg's way).
        Make("phone.mp4",
             "-i '" + (StreamingDir() / "halves.mp4").string() + "' -c copy -metadata:s:v:0 rotate=270");
        Make("upside.mp4",
             "-i '" + (StreamingDir() / "halves.mp4").string() + "' -c copy -metadata:s:v:0 rotate=180");
        std::filesystem::copy_file(StreamingDir() / "grey.mp4", StreamingDir() / "nopicture.mp4");
        ZeroMediaData(StreamingDir() / "nopicture.mp4");
    }
    void Make(const std::string& name, const std::string& arguments) const {
        const std::string command =
            "ffmpeg -nostdin -v error -y " + arguments + " '" + (StreamingDir() / name).string() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make test clip: " + command);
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
