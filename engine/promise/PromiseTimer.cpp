/*
 * Keeps a list of pending waits and settles their promises as the frame loop reports time. The
 * Wait methods check their argument and queue an entry through Add; Update ages the entries and
 * resolves or rejects those that end, while Cancel rejects one early. Both mark an entry finished
 * before settling it. Erasing is held back while Update runs, because conditions may call back
 * into the timer and the loop still uses its indexes and a raw pointer.
 */
#include "engine/promise/PromiseTimer.h"

#include "engine/promise/PromiseCancelledException.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// A stream keeps tiny values readable: -1e-7 gives "-1e-07", where std::to_string would give
// "-0.000000".
std::string Format(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

Promise<void> PromiseTimer::WaitFor(float seconds) {
    // NaN needs its own test, since NaN < 0 is false and it would pass as a valid duration.
    if (std::isnan(seconds) || seconds < 0.0f)
        throw std::invalid_argument("PromiseTimer::WaitFor: seconds must be 0 or more, got " +
                                    Format(seconds));
    return Add(Kind::For, seconds, {});
}

Promise<void> PromiseTimer::WaitUntil(std::function<bool(const TimeData&)> condition) {
    if (!condition) throw std::invalid_argument("PromiseTimer::WaitUntil: the condition is empty");
    return Add(Kind::Until, 0.0f, std::move(condition));
}

Promise<void> PromiseTimer::WaitWhile(std::function<bool(const TimeData&)> condition) {
    if (!condition) throw std::invalid_argument("PromiseTimer::WaitWhile: the condition is empty");
    return Add(Kind::While, 0.0f, std::move(condition));
}

Promise<void> PromiseTimer::Add(Kind kind, float seconds, std::function<bool(const TimeData&)> condition) {
    auto wait = std::make_unique<Wait>();
    wait->id = ++_nextId;
    wait->kind = kind;
    wait->seconds = seconds;
    wait->condition = std::move(condition);
    Promise<void> promise = wait->promise;
    _waits.push_back(std::move(wait));
    return promise;
}

void PromiseTimer::Update(float deltaTime) {
    if (std::isnan(deltaTime) || deltaTime < 0.0f)
        throw std::invalid_argument("PromiseTimer::Update: deltaTime must be 0 or more, got " +
                                    Format(deltaTime));
    if (_updating) throw std::logic_error("PromiseTimer::Update: called from inside Update");
    _updating = true;
    // Runs on a throw as well, so the timer does not stay locked. The flag is cleared before the
    // entries finished in this pass are erased.
    struct Guard {
        PromiseTimer* self;
        ~Guard() {
            self->_updating = false;
            self->RemoveFinished();
        }
    } guard{this};

    // Waits made from here on are past this count and wait for the next Update.
    const std::size_t count = _waits.size();
    for (std::size_t i = 0; i < count; ++i) {
        Wait* wait = _waits[i].get();
        if (wait->finished) continue;
        // With WaitFor(0.5) and deltas of 0.25, the first update gives 0.25 and goes on, the
        // second gives 0.5 and ends the wait.
        wait->elapsed += static_cast<double>(deltaTime);
        wait->time.elapsedTime = static_cast<float>(wait->elapsed);
        wait->time.deltaTime = deltaTime;
        ++wait->time.elapsedUpdates;

        bool done = false;
        std::exception_ptr error;
        if (wait->kind == Kind::For) {
            done = wait->elapsed >= static_cast<double>(wait->seconds);
        } else {
            try {
                const bool holds = wait->condition(wait->time);
                done = wait->kind == Kind::Until ? holds : !holds;
            } catch (...) {
                // Held for the rejection below instead of leaving Update, so the waits after this
                // one are still evaluated.
                error = std::current_exception();
            }
            // The condition may have cancelled its own wait.
            if (wait->finished) continue;
        }
        if (!done && !error) continue;

        // Settle after marking: continuations may add or cancel waits.
        wait->finished = true;
        wait->condition = nullptr;
        Promise<void> promise = wait->promise;
        if (error)
            promise.Reject(error);
        else
            promise.Resolve();
    }
}

bool PromiseTimer::Cancel(const Promise<void>& wait) {
    // Finished entries can linger during Update; skipping them makes a second Cancel of the same
    // promise return false.
    auto it = std::find_if(_waits.begin(), _waits.end(),
                           [&](const auto& w) { return !w->finished && w->promise == wait; });
    if (it == _waits.end()) return false;
    Wait& found = **it;
    // The condition may be the caller, so it is dropped with the wait, not here.
    found.finished = true;
    // The promise and the text are copied first, as RemoveFinished destroys the entry that found
    // refers to when no Update is running.
    Promise<void> promise = found.promise;
    const std::string what = Describe(found);
    if (!_updating) RemoveFinished();
    promise.Reject(PromiseCancelledException("PromiseTimer: " + what + " was cancelled"));
    return true;
}

std::size_t PromiseTimer::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_waits.begin(), _waits.end(), [](const auto& w) { return !w->finished; }));
}

std::string PromiseTimer::Describe(const Wait& wait) {
    std::ostringstream text;
    text << "wait " << wait.id;
    switch (wait.kind) {
        case Kind::For:
            text << " (WaitFor " << wait.seconds << " s)";
            break;
        case Kind::Until:
            text << " (WaitUntil)";
            break;
        case Kind::While:
            text << " (WaitWhile)";
            break;
    }
    return text.str();
}

// Keeps the order of the remaining waits, which is the order Update evaluates them in.
void PromiseTimer::RemoveFinished() {
    std::erase_if(_waits, [](const auto& w) { return w->finished; });
}

}  // namespace engine
