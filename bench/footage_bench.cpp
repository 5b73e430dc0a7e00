// What find-loop's search costs on a take of S seconds at 60 pictures a second (its thumbnails already
// read): every picture against every later one at least 2 s on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/footage/LoopSearch.h"

namespace {

std::vector<engine::Thumbnail> Take(int seconds) {
    std::vector<engine::Thumbnail> pictures(static_cast<std::size_t>(seconds * 60));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const double t = static_cast<double>(i) / 60;
        pictures[i].seconds = t;
        for (std::size_t p = 0; p < pictures[i].grey.size(); ++p)
            pictures[i].grey[p] =
                static_cast<std::uint8_t>(128 + 60 * std::sin(t * 1.9 + static_cast<double>(p % 32) * 0.2) +
                                          std::floor(static_cast<double>(p) / 32) * t);
    }
    return pictures;
}

void FindLoopInATake(benchmark::State& state) {
    const std::vector<engine::Thumbnail> pictures = Take(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::FindLoop(pictures, 2.0));
    state.SetLabel(std::to_string(pictures.size()) + " pictures");
}
BENCHMARK(FindLoopInATake)->Arg(10)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
