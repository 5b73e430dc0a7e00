// One frame of a drawing in progress, with a stroke already N points long and one point more each
// frame: the trail's texture takes only the new point, so a frame costs the same however long the
// stroke has grown. Headless at 540 x 960.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/stroke/StrokeSurface.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace engine;

Vec2 PointOnSpiral(int i) {
    const float t = static_cast<float>(i) * 0.05f;
    const float r = 150 + static_cast<float>(i % 2000) * 0.15f;
    return {540 + r * std::cos(t), 960 + r * std::sin(t)};
}

void FrameOfALongStroke(benchmark::State& state) {
    const test::TempFolder folder{"stroke-bench"};
    Application app(test::HeadlessConfig(folder.Path(), 540, 960));
    Scene& scene = test::LoadEmptyScene(app.GetEngine(), "Bench");
    GameObject& root = scene.CreateObject("Canvas");
    root.Rect().StretchToParent();
    root.AddComponent<Canvas>();
    GameObject& area = root.CreateChild("DrawArea");
    area.Rect().StretchToParent();
    auto& surface = area.AddComponent<StrokeSurface>();
    surface.lineWidth = 14;

    PointerEventData data;
    data.position = PointOnSpiral(0);
    surface.OnPointerDown(data);
    const auto length = static_cast<int>(state.range(0));
    for (int i = 1; i < length; ++i) {
        data.position = PointOnSpiral(i);
        surface.OnDrag(data);
    }
    app.GetRuntime().Ui().DrawFrame();
    int next = length;
    for (auto _ : state) {
        data.position = PointOnSpiral(next++);
        surface.OnDrag(data);
        app.GetRuntime().Ui().DrawFrame();
    }
    state.counters["points"] = static_cast<double>(length);
}
BENCHMARK(FrameOfALongStroke)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
