#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/FrameWork.h"
#include "engine/runtime/FrameStats.h"

namespace engine {

class Engine;

// A frame-time trace of a run, written to a file as it goes: a line a frame with its wall-clock length
// and the marked work it did (FrameWork), the longest first; the work done before the first frame (the
// start) on a line of its own; and, when the log closes, the run's figures and its worst frames.
class FrameLog {
public:
    static constexpr std::size_t kWorstShown = 5;
    // Shorter work is left out of a frame's line.
    static constexpr double kShownSeconds = 0.0002;

    // Throws std::runtime_error naming the file when it cannot be written.
    FrameLog(Engine& engine, const std::filesystem::path& file);
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    ~FrameLog();

    const FrameStats& Stats() const { return _stats; }

private:
    struct Frame {
        std::int64_t index = 0;
        double seconds = 0;
        std::string work;
    };

    void OnFrameStart();
    static std::string Describe(std::vector<FrameWork::Entry> work);

    Engine& _engine;
    std::filesystem::path _file;
    std::ofstream _out;
    FrameStats _stats;
    std::optional<std::chrono::steady_clock::time_point> _last;
    std::int64_t _frames = 0;
    std::vector<Frame> _worst;  // longest first
};

}  // namespace engine
