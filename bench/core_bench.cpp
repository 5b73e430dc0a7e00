// One engine frame with many active components, each doing a little work in Update; the container's
// start and dispose of many bindings with execution orders.
#include <benchmark/benchmark.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/di/Container.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += engine().GetTime().deltaTime * 90.0f; }
};

void FrameWithActiveComponents(benchmark::State& state) {
    engine::EngineConfig config;
    config.logToStderr = false;
    engine::Engine engine(config);
    engine.Scenes().Register("Bench", [&](engine::Scene& scene) {
        for (int i = 0; i < state.range(0) / 10; ++i) {
            auto& parent = scene.CreateObject("Group");
            for (int j = 0; j < 10; ++j) parent.CreateChild("Item").AddComponent<Spinner>();
        }
    });
    engine.Scenes().LoadScene("Bench");
    engine.Frame(1.0f / 60);  // Start runs once
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.counters["components"] = static_cast<double>(engine.ComponentCount());
}
BENCHMARK(FrameWithActiveComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Service : public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};
template <int I>
class NumberedService final : public Service {};

constexpr int kServices = 64;

template <int... I>
void BindServices(engine::Container& container, int orders, std::integer_sequence<int, I...>) {
    (container.BindInterfacesTo<NumberedService<I>>().AsSingle(), ...);
    container.BindExecutionOrder<Service>(1);
    // Entries for the first `orders` classes: every binding is tested against each of them.
    ((I < orders ? container.BindExecutionOrder<NumberedService<I>>(I) : void()), ...);
}

void StartedContainer(engine::Container& container, int orders) {
    BindServices(container, orders, std::make_integer_sequence<int, kServices>());
    container.Start();
}

// Start works out each binding's execution order: a "derives from" test per binding and entry.
void ContainerStartWithExecutionOrders(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::Container container;
        StartedContainer(container, orders);
        state.PauseTiming();
        container.Dispose();
        state.ResumeTiming();
    }
    state.counters["bindings"] = kServices;
}
BENCHMARK(ContainerStartWithExecutionOrders)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

// Dispose sorts by the orders Start worked out; with the order kept per binding, its time does not grow
// with the number of order entries.
void ContainerDisposeWithExecutionOrders(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Container container;
            StartedContainer(container, orders);
            state.ResumeTiming();
            container.Dispose();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["bindings"] = kServices;
}
// A fixed count: each iteration first builds and starts a container outside the timing.
BENCHMARK(ContainerDisposeWithExecutionOrders)
    ->Arg(0)
    ->Arg(16)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
