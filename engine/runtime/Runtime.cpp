/*
 * Builds the parts of a run on top of each other and routes platform input between them. Step
 * pumps events first, so pointer and key handlers run before the engine frame that can react to
 * them, and presents last. Pointers go through the renderer to become canvas positions; F12 goes
 * to SaveScreenshot.
 */
#include "engine/runtime/Runtime.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/log/FrameWork.h"

namespace engine {

// The order matters: the renderer is built on the platform's, and the UI drawing on the renderer.
// Handlers are added last, when everything they use exists.
Runtime::Runtime(Engine& engine, RuntimeConfig config) : _engine(engine), _config(std::move(config)) {
    _platform = std::make_unique<Platform>(engine, _config.platform);
    _renderer = std::make_unique<Renderer>(_platform->Renderer(), engine.GetLog(), _config.contentDir);
    _ui = std::make_unique<UiRenderer>(engine, *_renderer);
    _events = std::make_unique<EventSystem>(engine);
    _platform->PointerInput().Add(this, &Runtime::OnPointer);
    _platform->KeyDown().Add(this, &Runtime::OnKey);
}

// Handlers go first, while the platform is still there; the members are then destroyed in reverse
// order, the platform last of these four.
Runtime::~Runtime() {
    _platform->PointerInput().Remove(this, &Runtime::OnPointer);
    _platform->KeyDown().Remove(this, &Runtime::OnKey);
}

std::int64_t Runtime::Run(const RunOptions& options) {
    return RunFrames(_engine, *_platform, options);
}

void Runtime::Step(float deltaTime) {
    _platform->PumpEvents();
    _engine.Frame(deltaTime);
    _platform->Present();
}

void Runtime::OnPointer(const PlatformPointer& pointer) {
    Vec2 canvas = _renderer->OutputToCanvas(pointer.outputPosition);
    switch (pointer.kind) {
        case PlatformPointer::Kind::Down:
            _events->PointerDown(pointer.pointerId, canvas);
            break;
        case PlatformPointer::Kind::Move:
            _events->PointerMove(pointer.pointerId, canvas);
            break;
        case PlatformPointer::Kind::Up:
            _events->PointerUp(pointer.pointerId, canvas);
            break;
        case PlatformPointer::Kind::Wheel:
            _events->Scroll(canvas, pointer.wheel);
            break;
    }
}

void Runtime::OnKey(std::int32_t key) {
    if (key != SDLK_F12) return;
    // A failed screenshot is logged and the run goes on. The number is taken before saving, so a
    // failure uses one up: the first attempt is screenshot-1.png, the next screenshot-2.png.
    try {
        auto file = SaveScreenshot("screenshot-" + std::to_string(++_screenshotCount) + ".png");
        _engine.GetLog().Info("screenshot saved to " + file.string());
    } catch (const std::exception& e) {
        _engine.GetLog().Error(e.what());
    }
}

std::filesystem::path Runtime::SaveScreenshot(const std::filesystem::path& file) {
    const FrameWork work("screenshot", file.string());
    std::filesystem::path target = file.is_absolute() ? file : _config.screenshotDir / file;
    // A presented back buffer is undefined on GPU renderers: draw the current state again and read that.
    _ui->DrawFrame();
    _renderer->SaveScreenshot(target);
    return target;
}

}  // namespace engine
