#pragma once

#include <cstdint>

namespace engine {

// What an open video file holds, as far as playback cares.
struct MediaInfo {
    int width = 0;
    int height = 0;
    // Seconds from the first picture to the end of the video; 0 when the file does not say.
    double duration = 0;
    double frameRate = 30;
    std::int64_t frameCount = 0;
    // A sound track is present and decoded (only when an audio output was asked for).
    bool hasAudio = false;
    // Pictures reach the texture as decoded (yuv420p); other formats are converted to RGBA first.
    bool planarYuv = true;
    // Clockwise turn (0, 90, 180, 270) that shows the stored pictures upright, from the display matrix
    // of the stream: phones store portrait clips landscape with a rotation of 90.
    int rotation = 0;

    // The upright picture's size.
    int DisplayWidth() const { return rotation == 90 || rotation == 270 ? height : width; }
    int DisplayHeight() const { return rotation == 90 || rotation == 270 ? width : height; }
};

}  // namespace engine
