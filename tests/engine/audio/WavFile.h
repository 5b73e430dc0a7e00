#pragma once

#include <cstdint>
#include <filesystem>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include "tests/support/TempFolder.h"

#include <unistd.h>

// Writes small 16-bit PCM WAV files for audio tests.
namespace engine::test {

// `sample(frame)` gives each frame's value (mono).
inline void WriteWav(const std::filesystem::path& file, double seconds,
                     const std::function<std::int16_t(int)>& sample, int frequency = 48000) {
    const int frames = static_cast<int>(seconds * frequency);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) pcm[static_cast<std::size_t>(i)] = sample(i);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t));

    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(frequency));
    u32(static_cast<std::uint32_t>(frequency * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::int16_t v : pcm) u16(static_cast<std::uint16_t>(v));
}

// A constant level: after mixing, the output's sample values are the level times the gain.
inline void WriteLevelWav(const std::filesystem::path& file, double seconds, std::int16_t level = 16000) {
    WriteWav(file, seconds, [level](int) { return level; });
}

}  // namespace engine::test
