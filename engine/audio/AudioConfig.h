#pragma once

#include <filesystem>
#include <string>

namespace engine {

// How the engine's audio output is opened.
struct AudioConfig {
    // Clips are loaded by paths relative to this folder.
    std::filesystem::path contentDir = "content";
    // Headless runs use SDL's dummy driver: sound is mixed in real time and thrown away.
    bool headless = false;
    // False runs without any output: no device and no audio thread (headless game runs, whose sound
    // nobody hears). Sources still keep their record and clips still name missing files.
    bool openOutput = true;
    // An SDL audio driver to use instead of SDL's choice ("dummy", "pulseaudio", ...); empty keeps
    // SDL's choice (which SDL_AUDIODRIVER steers). Ignored when headless.
    std::string driver;
    // Headless with a recording: the output mixes only as far as game time has come (the recording's
    // AudioCapture lets it), so sound is in step with the game, video sound tracks included.
    bool mixInGameTime = false;
    int frequency = 48000;
    int outputChannels = 2;
    // Sample frames per device buffer: smaller is lower latency, larger is safer against dropouts.
    int bufferFrames = 1024;
    // Mixer channels made up front; more are added when one-shots need them.
    int mixChannels = 16;
};

}  // namespace engine
