#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Engine;

struct PlatformConfig {
    bool headless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Reelplay";
};

// The SDL side of a run: window and renderer (or the dummy driver when headless), and the event pump
// that turns window events into engine calls (quit, focus).
class Platform {
public:
    // Throws std::runtime_error with SDL's reason when video cannot start.
    Platform(Engine& engine, PlatformConfig config);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    ~Platform();

    bool Headless() const { return _config.headless; }
    // Handles pending window events; false once the window was closed.
    bool PumpEvents();
    // Clears the window and shows the frame (a no-op headless).
    void Present();
    // Refresh rate of the window's display, 60 when unknown.
    int DisplayRefreshRate() const;
    bool VSync() const { return _vsync; }

    SDL_Window* Window() const { return _window.get(); }
    SDL_Renderer* Renderer() const { return _renderer.get(); }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const;
    };

    Engine& _engine;
    PlatformConfig _config;
    std::unique_ptr<SDL_Window, WindowDeleter> _window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> _renderer;
    bool _vsync = false;
    bool _closed = false;
};

}  // namespace engine
