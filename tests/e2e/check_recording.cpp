// Checks a recorded run: check_recording FILE.mp4 SCREENSHOT.png FRAME FRAMES DT
// The file must hold an H.264 stream with FRAMES pictures and an AAC stream, last FRAMES x DT seconds
// (within one frame), carry some sound, and its picture of frame FRAME (counted from 1) must match the
// screenshot the script took after that frame.
#include <SDL_image.h>

#include <cstdio>
#include <exception>
#include <string>

#include "engine/render/Renderer.h"
#include "tests/support/RecordingProbe.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "check_recording: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return Fail("usage: check_recording FILE.mp4 SCREENSHOT.png FRAME FRAMES DT");
    try {
        const int frame = std::stoi(argv[3]);
        const int frames = std::stoi(argv[4]);
        const double dt = std::stod(argv[5]);
        engine::test::RecordingReader reader(argv[1]);
        engine::test::ProbedRecording probed = reader.Probe();
        if (!probed.Find("h264")) return Fail("no H.264 stream");
        if (!probed.Find("aac")) return Fail("no AAC stream");
        const double seconds = frames * dt;
        if (std::abs(probed.seconds - seconds) > dt)
            return Fail("lasts " + std::to_string(probed.seconds) + " s, not " + std::to_string(seconds) +
                        " s");
        const auto pictures = reader.Pictures();
        if (static_cast<int>(pictures.size()) != frames)
            return Fail(std::to_string(pictures.size()) + " pictures for " + std::to_string(frames) +
                        " frames");
        int rate = 0;
        double start = 0;
        const auto sound = reader.Sound(rate, start);
        float loudest = 0;
        for (float s : sound) loudest = std::max(loudest, std::abs(s));
        if (loudest < 0.01f) return Fail("the sound is silent");

        engine::SurfacePtr loaded(IMG_Load(argv[2]));
        if (!loaded) return Fail(std::string("cannot load the screenshot: ") + IMG_GetError());
        engine::SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        const auto& picture = pictures[static_cast<std::size_t>(frame - 1)];
        if (picture.width != shot->w || picture.height != shot->h)
            return Fail("the pictures are not the screenshot's size");
        const double difference =
            engine::test::MeanDifference(static_cast<const std::uint8_t*>(shot->pixels), picture.rgba.data(),
                                         shot->w, shot->h, shot->pitch, picture.pitch);
        std::printf("frame %d differs from the screenshot by %.2f of 255\n", frame, difference);
        if (difference > 3.0)
            return Fail("frame " + std::to_string(frame) + " does not match the screenshot");
        return 0;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
