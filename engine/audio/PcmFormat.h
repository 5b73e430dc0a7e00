#pragma once

namespace engine {

// Interleaved PCM as the audio output takes it: native-endian 16-bit integers or 32-bit floats.
struct PcmFormat {
    int frequency = 48000;
    int channels = 2;
    bool floatSamples = false;

    int BytesPerSample() const { return floatSamples ? 4 : 2; }
    int BytesPerFrame() const { return BytesPerSample() * channels; }
    bool operator==(const PcmFormat&) const = default;
};

}  // namespace engine
