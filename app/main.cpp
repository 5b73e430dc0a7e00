#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"

namespace {

int RunGame(const reelplay::Options& options) {
    engine::EngineConfig config;
    config.dataDir = options.dataDir.empty() ? reelplay::DefaultDataDir() : options.dataDir;
    engine::Engine engine(config);
    if (!options.logFile.empty()) engine.GetLog().AddSink(std::make_shared<engine::FileLogSink>(options.logFile.string()));

    engine::RuntimeConfig runtimeConfig;
    runtimeConfig.platform.headless = options.headless;
    runtimeConfig.platform.windowWidth = options.windowWidth;
    runtimeConfig.platform.windowHeight = options.windowHeight;
    runtimeConfig.contentDir = options.contentDir;
    engine::Runtime runtime(engine, runtimeConfig);

    // The game's scenes arrive with the game layer; until then the start scene is empty.
    engine.Scenes().Register("Initial", [](engine::Scene&) {});
    engine.Scenes().SetBuildList({"Initial"});
    engine.Scenes().LoadScene("Initial");

    engine::RunOptions run;
    run.fixedDeltaTime = options.fixedDeltaTime;
    run.frames = options.frames;
    std::int64_t frames = runtime.Run(run);
    engine.GetLog().Info("stopped after " + std::to_string(frames) + " frames");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        reelplay::Options options = reelplay::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (options.command == "help") {
            std::fputs(reelplay::Usage().c_str(), stdout);
            return 0;
        }
        if (!options.command.empty()) {
            std::fprintf(stderr, "reelplay: unknown command '%s'\n%s", options.command.c_str(), reelplay::Usage().c_str());
            return 2;
        }
        return RunGame(options);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "reelplay: %s\n%s", e.what(), reelplay::Usage().c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reelplay: %s\n", e.what());
        return 1;
    }
}
