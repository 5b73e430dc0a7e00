#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Marks a stretch of main-thread work that may take long (a scene built, a picture decoded, the store
// written), so that a frame-time trace can say what a long frame did. Unless a trace listens on this
// thread, it costs two clock reads and keeps nothing.
class FrameWork {
public:
    struct Entry {
        std::string what;
        double seconds = 0;
    };

    // `what` names the kind of work ("picture decode"), `detail` its object (a file, a scene).
    explicit FrameWork(std::string_view what, std::string_view detail = {});
    ~FrameWork();
    FrameWork(const FrameWork&) = delete;
    FrameWork& operator=(const FrameWork&) = delete;

    // Starts or stops keeping the work of this thread; stopping drops what was kept.
    static void Listen(bool on);
    // The work finished on this thread since the last call, in the order it finished.
    static std::vector<Entry> Take();

private:
    bool _kept;
    std::string _what;
    std::chrono::steady_clock::time_point _start;
};

}  // namespace engine
