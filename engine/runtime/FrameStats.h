#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The wall-clock lengths of a run's frames, summed up the way a player feels them: frames a second,
// the longest frame, and how many took longer than one refresh at 60 Hz.
class FrameStats {
public:
    static constexpr double kBudgetSeconds = 1.0 / 60;

    void Add(double frameSeconds);

    std::int64_t Frames() const { return _frames; }
    double Seconds() const { return _seconds; }
    double FramesPerSecond() const;
    double WorstSeconds() const { return _worst; }
    // Frames longer than kBudgetSeconds.
    std::int64_t OverBudget() const { return _overBudget; }
    // Frames longer than one and a half budgets: those that missed a refresh outright.
    std::int64_t Missed() const { return _missed; }

    // "600 frames in 10.00 s: 60.0 frames a second, worst 17.9 ms, 3 over 16.7 ms, 0 over 25.0 ms"
    std::string Describe() const;

private:
    std::int64_t _frames = 0;
    double _seconds = 0;
    double _worst = 0;
    std::int64_t _overBudget = 0;
    std::int64_t _missed = 0;
};

}  // namespace engine
