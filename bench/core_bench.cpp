// One engine frame with many active components, each doing a little work in Update.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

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

}  // namespace
