#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"

namespace engine::test {

// An engine configuration for tests: in-memory store, nothing written to stderr.
inline EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

// A headless application for tests on `contentDir`: a quiet engine, an offscreen output of the
// platform's default size (or the one given), headless sound and video that waits for due pictures.
inline ApplicationConfig HeadlessConfig(
    const std::filesystem::path& contentDir = RuntimeConfig{}.contentDir) {
    ApplicationConfig config = ApplicationConfig::For(contentDir, true);
    config.engine = QuietConfig();
    return config;
}
inline ApplicationConfig HeadlessConfig(const std::filesystem::path& contentDir, int width, int height) {
    ApplicationConfig config = HeadlessConfig(contentDir);
    config.runtime.platform.windowWidth = width;
    config.runtime.platform.windowHeight = height;
    return config;
}

// Registers an empty scene under `name` and loads it at once.
inline Scene& LoadEmptyScene(Engine& engine, const std::string& name = "Main") {
    engine.Scenes().Register(name, [](Scene&) {});
    return engine.Scenes().LoadScene(name);
}

}  // namespace engine::test
