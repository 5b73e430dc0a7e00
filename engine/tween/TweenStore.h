#pragma once

#include "engine/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

using TweenId = std::uint64_t;

// The tweens of one TweenManager and the stepping logic. Internal to the module: the engine uses TweenManager
// and Tween, which reach this through a weak_ptr so that a handle outliving its manager does nothing.
//
// User callbacks (setters, completion callbacks) may add, kill and edit tweens. While any callback can run,
// the store is "busy": the main vector neither grows nor is compacted, so references to its records stay
// valid; tweens made meanwhile go to a deque, whose elements do not move on push_back, and join the main
// vector once the store is no longer busy.
class TweenStore {
public:
    struct Record {
        // Read every frame, so kept together at the front.
        double legTime = 0;    // seconds into the current leg
        std::int64_t leg = 0;  // current leg
        float rate = 0;        // 1 / duration (0 for duration 0), to spare a division per frame
        float duration = 0;
        float delay = 0;  // seconds still to wait before the first leg
        // The ends of a float tween, which lerps here rather than in a wrapper callback.
        float from = 0;
        float to = 0;
        int loops = 1;  // legs to play; -1 plays forever
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool running = true;
        bool fresh = false;  // made this frame before the frame's Update, which advances it by 0
        bool hasLifetime = false;
        bool lerp = false;  // apply is a float setter that receives from..to rather than eased progress
        std::function<void(float)> apply;

        TweenId id = 0;
        const void* targetId = nullptr;
        std::weak_ptr<const void> lifetime;
        std::function<void()> onComplete;

        bool TargetGone() const { return hasLifetime && lifetime.expired(); }
    };

    TweenStore() = default;
    TweenStore(const TweenStore&) = delete;
    TweenStore& operator=(const TweenStore&) = delete;

    // The caller has checked the duration and that the callback is set. apply receives the eased progress;
    // setter receives the value between from and to, and exactly to at the end.
    TweenId Add(float duration, std::function<void(float eased01)> apply);
    TweenId AddFloat(float duration, float from, float to, std::function<void(float)> setter);
    void BeginFrame() { _frameOpen = true; }
    void Update(float deltaTime);

    // The record of a running tween; nullptr once it finished, was killed or lost its target.
    Record* FindRunning(TweenId id);
    void Kill(TweenId id, bool complete);
    int KillTarget(const void* targetId, bool complete);
    void KillAll();
    std::size_t RunningCount() const;

    // Unless seconds is finite and >= 0, throws std::runtime_error "<what> must be a finite number of
    // seconds >= 0, got <seconds>".
    static void CheckSeconds(std::string_view what, float seconds);
    static float Elapsed(const Record& record);

private:
    class BusyScope;

    TweenId Push(Record record);
    void Step(Record& record, float step);
    void Finish(Record& record);
    // Moves the record on by step seconds of play; true once its last leg has ended.
    static bool Advance(Record& record, double step);
    static bool AdvanceAcrossLegs(Record& record, double step);
    static float EasedNow(const Record& record);
    static float EasedAtEnd(const Record& record);
    static void Apply(Record& record, float eased);
    void Stop(Record& record, bool complete);
    void MarkDead(Record& record);
    void Tidy();

    std::vector<Record> _tweens;  // ordered by id
    std::deque<Record> _pending;  // made while busy; ordered by id, all above those in _tweens
    TweenId _lastId = 0;
    int _busy = 0;
    bool _frameOpen = false;
    bool _needsCompact = false;
};

}  // namespace engine
