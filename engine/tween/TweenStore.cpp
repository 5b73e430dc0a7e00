#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// Frame times are floats summed over many frames, so 30 steps of 1/60 s rarely add up to exactly 0.5 s. A leg
// that is this close to its end counts as ended, so such a tween ends on the frame the game expects.
constexpr double kSnapSeconds = 1e-5;
// Very short legs get a proportionally smaller snap so it never swallows a real part of the leg.
constexpr double kSnapFraction = 1e-3;
// Past this many legs only the direction of a yoyo is worth keeping.
constexpr double kLegWrap = 0x1p52;

double SnapFor(double duration) {
    return std::min(kSnapSeconds, duration * kSnapFraction);
}

}  // namespace

class TweenStore::BusyScope {
public:
    explicit BusyScope(TweenStore& store) : _store(store) { ++_store._busy; }
    ~BusyScope() {
        if (--_store._busy == 0) _store.Tidy();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenStore& _store;
};

TweenId TweenStore::Add(float duration, std::function<void(float)> apply) {
    Record record;
    record.duration = duration;
    record.apply = std::move(apply);
    return Push(std::move(record));
}

TweenId TweenStore::AddFloat(float duration, float from, float to, std::function<void(float)> setter) {
    Record record;
    record.duration = duration;
    record.from = from;
    record.to = to;
    record.lerp = true;
    record.apply = std::move(setter);
    return Push(std::move(record));
}

TweenId TweenStore::Push(Record record) {
    record.id = ++_lastId;
    record.rate = record.duration > 0.f ? 1.f / record.duration : 0.f;
    record.fresh = _frameOpen;
    if (_busy > 0)
        _pending.push_back(std::move(record));
    else
        _tweens.push_back(std::move(record));
    return _lastId;
}

inline bool TweenStore::Advance(Record& record, double step) {
    const double time = record.legTime + step;
    if (time + SnapFor(record.duration) < record.duration) {
        record.legTime = time;
        return false;
    }
    return AdvanceAcrossLegs(record, step);
}

bool TweenStore::AdvanceAcrossLegs(Record& record, double step) {
    const double duration = record.duration;
    if (duration <= 0) {
        // Zero-length legs all end at once (looping forever is refused for them).
        record.leg = std::max(record.loops, 1) - 1;
        record.legTime = 0;
        return true;
    }
    const double time = record.legTime + step;
    const double snap = SnapFor(duration);
    double ended = std::floor((time + snap) / duration);  // legs that end during this step, at least one
    double rest = time - ended * duration;
    if (rest <= snap) rest = 0;
    if (record.loops >= 0 && static_cast<double>(record.leg) + ended >= record.loops) {
        record.leg = record.loops - 1;
        record.legTime = duration;
        return true;
    }
    if (rest == 0) {
        // Exactly on a boundary: show the end of the leg that just ended rather than the start of the next.
        ended -= 1;
        record.legTime = duration;
    } else {
        record.legTime = rest;
    }
    double leg = static_cast<double>(record.leg) + ended;
    if (leg >= kLegWrap) leg = std::fmod(leg, 2.0);
    record.leg = static_cast<std::int64_t>(leg);
    return false;
}

inline float TweenStore::EasedNow(const Record& record) {
    // A leg that has ended holds legTime == duration exactly, which must give exactly 1 whatever the rounding
    // of rate.
    const float progress =
        record.legTime >= record.duration ? 1.f : static_cast<float>(record.legTime) * record.rate;
    const bool backward = record.loopType == LoopType::Yoyo && (record.leg & 1) != 0;
    return Evaluate(record.ease, backward ? 1.f - progress : progress);
}

float TweenStore::EasedAtEnd(const Record& record) {
    if (record.loops < 0 || record.loopType == LoopType::Restart) return 1.f;
    // A yoyo with an even number of legs ends back at its start.
    return (record.loops - 1) % 2 == 0 ? 1.f : 0.f;
}

inline void TweenStore::Apply(Record& record, float eased) {
    if (!record.lerp)
        record.apply(eased);
    else if (eased >= 1.f)  // the ends as given: from + (to - from) * 1 need not equal to
        record.apply(record.to);
    else if (eased <= 0.f)
        record.apply(record.from);
    else
        record.apply(record.from + (record.to - record.from) * eased);
}

inline void TweenStore::Step(Record& record, float step) {
    if (record.delay > 0.f) {
        if (step + kSnapSeconds < record.delay) {
            record.delay -= step;
            return;
        }
        step = std::max(0.f, step - record.delay);
        record.delay = 0.f;
    }
    const bool finished = Advance(record, step);
    Apply(record, EasedNow(record));
    if (finished) Finish(record);
}

void TweenStore::Finish(Record& record) {
    // The setter may have killed or completed this very tween.
    if (!record.running) return;
    MarkDead(record);
    auto onComplete = std::move(record.onComplete);
    record.onComplete = nullptr;
    if (onComplete) onComplete();
}

void TweenStore::Update(float deltaTime) {
    CheckSeconds("TweenManager::Update: deltaTime", deltaTime);
    if (_busy > 0) throw std::runtime_error("TweenManager::Update was called from inside a tween callback");

    // A failing callback must not stall every tween behind it: its tween is dropped, the others still run,
    // and the first error is rethrown once the store is consistent again.
    std::exception_ptr firstError;
    {
        BusyScope busy(*this);
        _frameOpen = false;
        const std::size_t count = _tweens.size();
        std::size_t i = 0;
        while (i < count) {
            // The handler sits outside the loop so the loop itself stays free of exception bookkeeping.
            try {
                for (; i < count; ++i) {
                    Record& record = _tweens[i];
                    if (!record.running) continue;
                    if (record.TargetGone()) {
                        MarkDead(record);
                        continue;
                    }
                    const float step = record.fresh ? 0.f : deltaTime;
                    record.fresh = false;
                    Step(record, step);
                }
            } catch (...) {
                if (_tweens[i].running) MarkDead(_tweens[i]);
                if (!firstError) firstError = std::current_exception();
                ++i;
            }
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

TweenStore::Record* TweenStore::FindRunning(TweenId id) {
    auto find = [id](auto& records) -> Record* {
        auto it = std::lower_bound(records.begin(), records.end(), id,
                                   [](const Record& record, TweenId wanted) { return record.id < wanted; });
        return it != records.end() && it->id == id ? &*it : nullptr;
    };
    Record* record = find(_tweens);
    if (!record) record = find(_pending);
    if (!record || !record->running) return nullptr;
    if (record->TargetGone()) {
        MarkDead(*record);
        return nullptr;
    }
    return record;
}

void TweenStore::Kill(TweenId id, bool complete) {
    Record* record = FindRunning(id);
    if (!record) return;
    BusyScope busy(*this);
    Stop(*record, complete);
}

int TweenStore::KillTarget(const void* targetId, bool complete) {
    if (!targetId) return 0;
    int killed = 0;
    std::exception_ptr firstError;
    {
        BusyScope busy(*this);
        // Tweens that completion callbacks make for the same target are left running.
        const std::size_t tweenCount = _tweens.size();
        const std::size_t pendingCount = _pending.size();
        auto killIn = [&](auto& records, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                Record& record = records[i];
                if (!record.running || record.targetId != targetId) continue;
                if (record.TargetGone()) {
                    MarkDead(record);
                    continue;
                }
                ++killed;
                try {
                    Stop(record, complete);
                } catch (...) {
                    if (!firstError) firstError = std::current_exception();
                }
            }
        };
        killIn(_tweens, tweenCount);
        killIn(_pending, pendingCount);
    }
    if (firstError) std::rethrow_exception(firstError);
    return killed;
}

void TweenStore::KillAll() {
    for (Record& record : _tweens)
        if (record.running) MarkDead(record);
    for (Record& record : _pending)
        if (record.running) MarkDead(record);
    if (_busy == 0) Tidy();
}

std::size_t TweenStore::RunningCount() const {
    auto count = [](const auto& records) {
        return static_cast<std::size_t>(
            std::count_if(records.begin(), records.end(),
                          [](const Record& record) { return record.running && !record.TargetGone(); }));
    };
    return count(_tweens) + count(_pending);
}

float TweenStore::Elapsed(const Record& record) {
    return static_cast<float>(static_cast<double>(record.leg) * record.duration + record.legTime);
}

void TweenStore::Stop(Record& record, bool complete) {
    MarkDead(record);
    if (!complete) return;
    auto onComplete = std::move(record.onComplete);
    record.onComplete = nullptr;
    Apply(record, EasedAtEnd(record));
    if (onComplete) onComplete();
}

void TweenStore::MarkDead(Record& record) {
    record.running = false;
    _needsCompact = true;
}

void TweenStore::Tidy() {
    if (_needsCompact) {
        std::erase_if(_tweens, [](const Record& record) { return !record.running; });
        _needsCompact = false;
    }
    for (Record& record : _pending)
        if (record.running) _tweens.push_back(std::move(record));
    _pending.clear();
}

void TweenStore::CheckSeconds(std::string_view what, float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.f) return;
    std::ostringstream message;
    message << what << " must be a finite number of seconds >= 0, got " << seconds;
    throw std::runtime_error(message.str());
}

}  // namespace engine
