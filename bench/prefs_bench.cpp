// Cost of saving preferences: one Flush() of 100 changed keys to a real file (ints, floats and
// texts in equal parts); and of opening a store of 100 keys, which checks the file's rights, its
// pages and its table before it reads. The folder comes from TMPDIR, so a run on another disk only
// needs that.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::test::TempFolder;

void FlushOf100Keys(benchmark::State& state) {
    TempFolder folder("prefs-bench");
    engine::Log log;
    engine::PreferenceStore store(folder.Path() / "prefs.db", log);
    std::vector<std::string> keys;
    keys.reserve(100);
    for (int i = 0; i < 100; ++i)
        keys.push_back("settings.group" + std::to_string(i % 7) + ".key" + std::to_string(i));

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // New values every round, or the store would find nothing to write.
        for (int i = 0; i < 100; ++i) {
            switch (i % 3) {
                case 0:
                    store.SetInt(keys[i], round * 100 + i);
                    break;
                case 1:
                    store.SetFloat(keys[i], static_cast<float>(round) * 0.1f + static_cast<float>(i));
                    break;
                default:
                    store.SetString(keys[i], "value " + std::to_string(round) + "/" + std::to_string(i));
                    break;
            }
        }
        state.ResumeTiming();
        if (!store.Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void OpenOf100Keys(benchmark::State& state) {
    TempFolder folder("prefs-bench");
    engine::Log log;
    const auto file = folder.Path() / "prefs.db";
    {
        engine::PreferenceStore store(file, log);
        for (int i = 0; i < 100; ++i)
            store.SetString("settings.key" + std::to_string(i), "value " + std::to_string(i));
    }
    for (auto _ : state) {
        engine::PreferenceStore store(file, log);
        if (store.Entries().size() != 100) {
            state.SkipWithError("the store lost keys");
            break;
        }
    }
}

}  // namespace

BENCHMARK(FlushOf100Keys)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenOf100Keys)->Unit(benchmark::kMicrosecond);
