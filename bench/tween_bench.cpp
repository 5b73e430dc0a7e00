/*
 * Times one TweenManager::Update() over 1,000 endless tweens, once with plain floats and once with
 * Vec3 values, easing and targets. Each tween reads and writes its own vector slot through two
 * lambdas. Creation stays outside the timed loop, and the item count is tweens, so the rate reads
 * as tweens stepped per second.
 */
#include "engine/math/Vec.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1 / 60.f;

// 1,000 float tweens that loop forever, so every frame steps all of them.
void BM_Update1000FloatTweens(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<float> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The lambdas keep this raw pointer, so the vector must not be resized while the tweens
        // run.
        float* v = &values[i];
        // Durations run from 0.5 s to 1.1 s (i % 7 = 6), which spreads out the turning points.
        manager.To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        manager.Update(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Update1000FloatTweens);

// The same with lifetime tokens to check, as engine objects hand out, and Vec3 values.
void BM_Update1000Vec3TweensWithTargets(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<engine::Vec3> values(1000);
    std::vector<std::shared_ptr<int>> owners;
    for (std::size_t i = 0; i < values.size(); ++i) {
        engine::Vec3* v = &values[i];
        auto owner = std::make_shared<int>(0);
        manager.To([v] { return *v; }, [v](engine::Vec3 x) { *v = x; }, engine::Vec3{1, 2, 3}, 0.75f)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(owner, owner.get());
        // Keeps the owner alive through the timed loop.
        owners.push_back(std::move(owner));
    }
    for (auto _ : state) {
        manager.Update(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Update1000Vec3TweensWithTargets);

}  // namespace
