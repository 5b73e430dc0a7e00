#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/FrameRunner.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class Engine;

struct RuntimeConfig {
    PlatformConfig platform;
    std::filesystem::path contentDir = "content";
    std::filesystem::path screenshotDir = "screenshots";
};

// Everything a run needs around the engine: the platform window (or offscreen target), the renderer,
// the UI drawing and the event system, wired so that mouse and touch reach the UI and F12 saves a
// screenshot.
class Runtime {
public:
    Runtime(Engine& engine, RuntimeConfig config);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    Engine& GetEngine() { return _engine; }
    Platform& GetPlatform() { return *_platform; }
    Renderer& GetRenderer() { return *_renderer; }
    EventSystem& Events() { return *_events; }
    UiRenderer& Ui() { return *_ui; }
    const RuntimeConfig& Config() const { return _config; }

    // Runs frames until quit, window close or the frame budget (see RunFrames).
    std::int64_t Run(const RunOptions& options);
    // One frame of the given length: events, engine frame, present.
    void Step(float deltaTime);

    // Draws the current state and writes it as a PNG; relative paths land in the screenshot folder.
    // Returns the file written.
    std::filesystem::path SaveScreenshot(const std::filesystem::path& file);

private:
    void OnPointer(const PlatformPointer& pointer);
    void OnKey(std::int32_t key);

    Engine& _engine;
    RuntimeConfig _config;
    std::unique_ptr<Platform> _platform;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<EventSystem> _events;
    int _screenshotCount = 0;
};

}  // namespace engine
