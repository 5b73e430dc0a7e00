/*
 * Keeps waiting callbacks in one list and runs each at most once, when its time or fixed step has
 * come. The list owns the states and handles only watch them, so a handle goes dead once its entry
 * is erased. Timed and fixed-step routines share the list and are told apart by a flag. Finished
 * entries are first marked done and erased after the pass, so indices hold while callbacks run.
 */
#include "engine/core/Routines.h"

#include <algorithm>

namespace engine {

struct RoutineHandle::State {
    std::weak_ptr<const void> owner;
    bool fixed = false;
    double dueTime = 0;      // timed: game time at which it is due
    std::int64_t after = 0;  // timed: start frame; fixed: fixed-step count at start
    std::function<void()> run;
    bool done = false;
};

void RoutineHandle::Cancel() {
    if (auto s = _state.lock()) {
        s->done = true;
        // Frees the callback's captures now; the entry itself stays until the next pass erases it.
        s->run = nullptr;
    }
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    return s && !s->done && !s->owner.expired();
}

RoutineHandle RoutineScheduler::WaitSeconds(std::weak_ptr<const void> owner, double startTime,
                                            std::int64_t startFrame, float seconds,
                                            std::function<void()> run) {
    auto s = std::make_shared<RoutineHandle::State>();
    s->owner = std::move(owner);
    s->dueTime = startTime + seconds;
    s->after = startFrame;
    s->run = std::move(run);
    _routines.push_back(s);
    return RoutineHandle(s);
}

RoutineHandle RoutineScheduler::WaitFixedStep(std::weak_ptr<const void> owner, std::int64_t fixedStepCount,
                                              std::function<void()> run) {
    auto s = std::make_shared<RoutineHandle::State>();
    s->owner = std::move(owner);
    s->fixed = true;
    s->after = fixedStepCount;
    s->run = std::move(run);
    _routines.push_back(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Update(double time, std::int64_t frame) {
    Run(false, time, frame);
}

void RoutineScheduler::AfterFixedStep(std::int64_t fixedStepCount) {
    Run(true, 0, fixedStepCount);
}

void RoutineScheduler::Run(bool fixed, double time, std::int64_t counter) {
    // Summed frame times drift by a few ulps; a routine due within this margin is due now.
    constexpr double kEpsilon = 1e-5;
    std::size_t n = _routines.size();  // routines started by a callback wait for the next pass
    // The second bound matters when a callback calls CancelAll and empties the list.
    for (std::size_t i = 0; i < n && i < _routines.size(); ++i) {
        // A copy of the pointer, since a callback may grow or clear the list.
        auto s = _routines[i];
        if (s->done || s->fixed != fixed) continue;
        if (s->owner.expired()) {
            s->done = true;
            s->run = nullptr;
            continue;
        }
        // The strict comparison delays even a zero wait: started in frame 10, it runs in frame 11
        // at the earliest.
        bool due = fixed ? counter > s->after : (counter > s->after && time + kEpsilon >= s->dueTime);
        if (!due) continue;
        s->done = true;
        // Moved out before the call, so a Cancel from inside the callback cannot destroy the
        // function being run.
        auto run = std::move(s->run);
        s->run = nullptr;
        if (!run) continue;
        try {
            run();
        } catch (...) {
            if (!_onError) throw;
            _onError(std::current_exception());
        }
    }
    std::erase_if(_routines, [](const auto& s) { return s->done; });
}

std::size_t RoutineScheduler::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(
        _routines.begin(), _routines.end(), [](const auto& s) { return !s->done && !s->owner.expired(); }));
}

void RoutineScheduler::CancelAll() {
    for (auto& s : _routines) {
        s->done = true;
        s->run = nullptr;
    }
    _routines.clear();
}

}  // namespace engine
