#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Handle of a scheduled routine; copies refer to the same routine. Harmless once it has run.
class RoutineHandle {
public:
    RoutineHandle() = default;
    void Cancel();
    // True until the routine has run or been cancelled (or its owner destroyed).
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    struct State;
    explicit RoutineHandle(std::weak_ptr<State> state) : _state(std::move(state)) {}
    std::weak_ptr<State> _state;
};

// Runs callbacks after a wait in game time, or at the end of the next fixed step. A routine never runs
// in the frame it was started, and is dropped without running when its owner's lifetime expires.
class RoutineScheduler {
public:
    RoutineHandle WaitSeconds(std::weak_ptr<const void> owner, double startTime, std::int64_t startFrame,
                              float seconds, std::function<void()> run);
    RoutineHandle WaitFixedStep(std::weak_ptr<const void> owner, std::int64_t fixedStepCount,
                                std::function<void()> run);

    // Runs the timed routines that are due at this game time (routines phase of the frame).
    void Update(double time, std::int64_t frame);
    // Runs the routines waiting for the fixed step that just ended.
    void AfterFixedStep(std::int64_t fixedStepCount);

    // Receives what a routine throws; the other routines still run. Without one, errors propagate.
    void SetErrorHandler(std::function<void(std::exception_ptr)> handler) { _onError = std::move(handler); }

    std::size_t PendingCount() const;
    void CancelAll();

private:
    void Run(bool fixed, double time, std::int64_t counter);

    std::vector<std::shared_ptr<RoutineHandle::State>> _routines;
    std::function<void(std::exception_ptr)> _onError;
};

}  // namespace engine
