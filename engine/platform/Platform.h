// engine/platform: the SDL side of a run. Platform opens a window and its renderer, or headless the
// dummy driver and a software renderer on an offscreen surface, pumps window events into the engine
// (quit, focus) and raises pointer and key events; RunFrames runs the frame loop at the display's pace
// or, headless, as fast as the work allows. It starts only the SDL subsystems it needs and stops only
// those, so other runs and the audio output are left alone. In the address sanitizer builds the window
// keeps what SDL loaded for it loaded to the end (LoadedLibraries.h), for the leak check at exit.
// Configured by PlatformConfig (headless, window size, title). Depends on core and SDL2.

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/events/Event.h"
#include "engine/math/Vec.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Engine;

// A window was asked for where there is no display to show it on. The message says why.
class NoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlatformConfig {
    bool headless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Reelplay";
    // A picture for the window's icon (the task bar, the title); empty for none. Not used headless.
    std::filesystem::path iconFile;
};

// A mouse or touch event in output pixels (the renderer maps them to the canvas).
struct PlatformPointer {
    enum class Kind { Down, Move, Up, Wheel };
    Kind kind;
    int pointerId;  // 0 for the mouse, 1 + finger index for touches
    Vec2 outputPosition;
    Vec2 wheel;
};

// The SDL side of a run: a window and its renderer, or headless the dummy video driver and a software
// renderer on an offscreen surface of the same size, so both draw through one pipeline. The event pump
// turns window events into engine calls (quit, focus) and raises pointer and key events.
class Platform {
public:
    // Throws std::runtime_error with SDL's reason when video cannot start, and NoDisplay when a window
    // is asked for and there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set (unless
    // SDL_VIDEODRIVER names a driver), SDL could start only a driver that draws nowhere, or the window
    // cannot be opened.
    Platform(Engine& engine, PlatformConfig config);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    ~Platform();

    bool Headless() const { return _config.headless; }
    // Handles pending window events; false once the window was closed.
    bool PumpEvents();
    // Shows the drawn frame (headless the offscreen surface simply keeps it).
    void Present();
    // Refresh rate of the window's display, 60 when unknown.
    int DisplayRefreshRate() const;
    bool VSync() const { return _vsync; }

    SDL_Window* Window() const { return _window.get(); }
    SDL_Renderer* Renderer() const { return _renderer.get(); }

    Event<const PlatformPointer&>& PointerInput() { return _pointerInput; }
    // SDL key codes of pressed keys.
    Event<std::int32_t>& KeyDown() { return _keyDown; }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const;
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const;
    };
    Vec2 WindowToOutput(int x, int y) const;
    void SetWindowIcon();
    void HandleEvent(const SDL_Event& event);
    // The pointer event an SDL mouse or touch event stands for, if any.
    std::optional<PlatformPointer> ToPointer(const SDL_Event& event) const;

    Engine& _engine;
    PlatformConfig _config;
    std::unique_ptr<SDL_Window, WindowDeleter> _window;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> _offscreen;
    std::unique_ptr<SDL_Renderer, RendererDeleter> _renderer;
    bool _vsync = false;
    bool _closed = false;
    Event<const PlatformPointer&> _pointerInput;
    Event<std::int32_t> _keyDown;
};

}  // namespace engine
