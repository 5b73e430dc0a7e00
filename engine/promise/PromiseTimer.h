#pragma once

#include "engine/promise/Promise.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How long a wait has lasted, as seen by its condition.
struct TimeData {
    float elapsedTime = 0.0f;  // sum of the deltas of the updates since the wait began
    float deltaTime = 0.0f;    // delta of the current update
    int elapsedUpdates = 0;    // updates since the wait began, the current one included
};

// Turns waiting into promises, driven by the frame loop. Waits are only evaluated in Update, once per
// call, in the order they were made. A wait still pending when the timer is destroyed stays pending.
class PromiseTimer {
public:
    PromiseTimer() = default;
    PromiseTimer(const PromiseTimer&) = delete;
    PromiseTimer& operator=(const PromiseTimer&) = delete;

    // Resolves at the first Update at which the wait's elapsed time is >= seconds (so WaitFor(0) at the
    // next Update). Throws std::invalid_argument for a negative or NaN duration.
    Promise<void> WaitFor(float seconds);
    // Resolves at the first Update at which condition returns true; a throw from it rejects the wait.
    Promise<void> WaitUntil(std::function<bool(const TimeData&)> condition);
    // Resolves at the first Update at which condition returns false.
    Promise<void> WaitWhile(std::function<bool(const TimeData&)> condition);

    // Advances every pending wait by deltaTime and evaluates it. Waits made meanwhile (by a continuation
    // or a condition) are first evaluated by the next Update. Throws std::invalid_argument for a
    // negative or NaN delta and std::logic_error when called from inside Update.
    void Update(float deltaTime);

    // Drops a pending wait and rejects its promise with PromiseCancelledException. Returns false when
    // the promise is not a pending wait of this timer.
    bool Cancel(const Promise<void>& wait);

    std::size_t PendingCount() const;

private:
    enum class Kind : std::uint8_t { For, Until, While };
    struct Wait {
        std::uint64_t id;
        Kind kind;
        float seconds;  // for Kind::For
        std::function<bool(const TimeData&)> condition;
        Promise<void> promise;
        TimeData time;
        // Kept in double so long waits do not drift; the condition sees it as float.
        double elapsed = 0.0;
        bool finished = false;
    };

    Promise<void> Add(Kind kind, float seconds, std::function<bool(const TimeData&)> condition);
    static std::string Describe(const Wait& wait);
    void RemoveFinished();

    // Owned through pointers so a wait stays put while the list grows during Update.
    std::vector<std::unique_ptr<Wait>> _waits;
    std::uint64_t _nextId = 0;
    bool _updating = false;
};

}  // namespace engine
