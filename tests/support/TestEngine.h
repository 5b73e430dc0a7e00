#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace engine::test {

// An engine configuration for tests: in-memory store, nothing written to stderr.
inline EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

// Registers an empty scene under `name` and loads it at once.
inline Scene& LoadEmptyScene(Engine& engine, const std::string& name = "Main") {
    engine.Scenes().Register(name, [](Scene&) {});
    return engine.Scenes().LoadScene(name);
}

}  // namespace engine::test
