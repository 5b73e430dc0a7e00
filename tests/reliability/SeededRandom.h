#pragma once

#include <cstddef>
#include <cstdint>

namespace reliability {

// SplitMix64: the same numbers from the same seed on every compiler and library, which the standard
// distributions do not promise; a monkey run must replay from its seed anywhere.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // From 0 up to 1, 1 excluded.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // From lo to hi, both included.
    std::int64_t Int(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    float Real(float lo, float hi) { return lo + static_cast<float>(Unit()) * (hi - lo); }
    bool Chance(double p) { return Unit() < p; }
    // An index below `size`, which must not be 0.
    std::size_t Index(std::size_t size) { return static_cast<std::size_t>(Next() % size); }

private:
    std::uint64_t _state;
};

}  // namespace reliability
