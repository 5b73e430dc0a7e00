/*
 * Starts SDL's video and event subsystems for a run, gives it a renderer, and turns SDL events
 * into engine calls and pointer or key events. The constructor takes one of two routes: headless
 * it draws in software into a surface in memory, otherwise it looks for a display, opens a window
 * and falls back from an accelerated to a software renderer. A constructor that throws gets no
 * destructor call, so its failure branches release what they made and stop the subsystems
 * themselves. Pointer positions leave here in output pixels, whether SDL gave window points or
 * fractions of the window.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/platform/LoadedLibraries.h"

namespace engine {

namespace {

// Counted by SDL per start, so one platform ending leaves the others (and the audio output) running.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// A variable that is set but empty counts as unset, so DISPLAY="" is treated like no DISPLAY at
// all.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// SDL falls back to these where it finds no display: their window is shown nowhere, and the frame loop
// then runs flat out for no one.
bool DrawsNowhere(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// A video driver asked for by name (SDL_VIDEODRIVER, or the hint set in the program) is taken as it is.
bool DriverAsked() {
    // SDL_GetHint also looks at the environment variable of the hint's name, so this one call
    // covers both ways of asking.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver != nullptr && *driver != '\0';
}

// Before SDL starts: without a display variable, and no driver asked for by name, there is no window.
void RequireDisplay() {
    if (!DriverAsked() && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        throw NoDisplay(
            "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

}  // namespace

// A window without its icon still plays: a picture that cannot be loaded is only worth a warning.
void Platform::SetWindowIcon() {
    if (_config.iconFile.empty()) return;
    // SDL keeps its own copy of the icon's pixels, so the surface can be freed when this method
    // returns.
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> icon(IMG_Load(_config.iconFile.c_str()));
    if (!icon) {
        _engine.GetLog().Warning("the window icon '" + _config.iconFile.string() +
                                 "' cannot be loaded: " + IMG_GetError() + "; the window has none");
        return;
    }
    SDL_SetWindowIcon(_window.get(), icon.get());
}

void Platform::WindowDeleter::operator()(SDL_Window* w) const {
    SDL_DestroyWindow(w);
}
void Platform::RendererDeleter::operator()(SDL_Renderer* r) const {
    SDL_DestroyRenderer(r);
}
void Platform::SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

// The hints come first because SDL chooses its drivers as a subsystem starts. The display is
// checked twice: by environment variables before the start, and by the driver SDL settled on after
// it, since a variable may be set while nothing answers behind it.
Platform::Platform(Engine& engine, PlatformConfig config) : _engine(engine), _config(std::move(config)) {
    if (_config.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // Leaves high-DPI output on, which is why window points and output pixels can differ (see
    // WindowToOutput).
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (!_config.headless) RequireDisplay();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        const std::string reason = std::string("cannot start SDL video: ") + SDL_GetError();
        if (_config.headless) throw std::runtime_error(reason);
        throw NoDisplay(reason);
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !_config.headless && !DriverAsked() && driver != nullptr && DrawsNowhere(driver)) {
        SDL_QuitSubSystem(kSubsystems);
        throw NoDisplay(std::string("there is no display to open the window on (SDL found only its '") +
                        driver + "' video driver)");
    }
    if (_config.headless) {
        // The software renderer draws straight into this surface's memory, so the surface has to
        // outlive the renderer.
        _offscreen.reset(SDL_CreateRGBSurfaceWithFormat(0, _config.windowWidth, _config.windowHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888));
        if (_offscreen) _renderer.reset(SDL_CreateSoftwareRenderer(_offscreen.get()));
        if (!_renderer) {
            // Copied before the cleanup, whose own SDL calls could replace the error text.
            std::string reason = SDL_GetError();
            _offscreen.reset();
            SDL_QuitSubSystem(kSubsystems);
            throw std::runtime_error("cannot create the offscreen renderer: " + reason);
        }
        // Headless ends here: _window stays null and _vsync false, and the other methods allow for
        // both.
        return;
    }

    _window.reset(SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   _config.windowWidth, _config.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_window) {
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        throw NoDisplay("cannot open the game window: " + reason);
    }
    SetWindowIcon();
    _renderer.reset(
        SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!_renderer) {
        _engine.GetLog().Warning(std::string("no accelerated renderer (") + SDL_GetError() +
                                 "), using software");
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!_renderer) {
        std::string reason = SDL_GetError();
        // The window must go before the video subsystem stops; left to the member's destructor it
        // would be destroyed after it.
        _window.reset();
        SDL_QuitSubSystem(kSubsystems);
        throw std::runtime_error("cannot create a renderer: " + reason);
    }
    SDL_RendererInfo info{};
    // Vsync is read back from the renderer because asking for it does not guarantee it, and the
    // software fallback did not ask.
    if (SDL_GetRendererInfo(_renderer.get(), &info) == 0) {
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        _engine.GetLog().Info(std::string("renderer: ") + info.name + (_vsync ? " (vsync)" : ""));
    }
}

Platform::~Platform() {
    // What SDL loaded for the window goes with it below (see KeepLoadedLibrariesToTheEnd).
    if (_window) KeepLoadedLibrariesToTheEnd();
    // Users go before what they use: the renderer, then the surface or window it draws to, then
    // SDL's subsystems. The members' own destructors would run after SDL_QuitSubSystem, which is
    // too late.
    _renderer.reset();
    _offscreen.reset();
    _window.reset();
    SDL_QuitSubSystem(kSubsystems);
}

// Empties the whole queue even after a quit event. _closed is not reset, so later calls return
// false too.
bool Platform::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    return !_closed;
}

void Platform::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _closed = true;
            _engine.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _engine.SetApplicationFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _engine.SetApplicationFocus(false);
            break;
        case SDL_KEYDOWN:
            // A key held down raises KeyDown once; the repeats SDL sends for it are dropped.
            if (!event.key.repeat) _keyDown.Invoke(event.key.keysym.sym);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _engine.SetApplicationFocus(true);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _engine.SetApplicationFocus(false);
            break;
        default:
            if (auto pointer = ToPointer(event)) _pointerInput.Invoke(*pointer);
            break;
    }
}

// Gives nothing for events that are not pointer input, for buttons other than the left one and for
// mouse events SDL made up from touches.
std::optional<PlatformPointer> Platform::ToPointer(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesized mouse events; the finger events carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return {};
            return PlatformPointer{
                event.type == SDL_MOUSEBUTTONDOWN ? PlatformPointer::Kind::Down : PlatformPointer::Kind::Up,
                0,
                WindowToOutput(event.button.x, event.button.y),
                {}};
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return {};
            return PlatformPointer{
                PlatformPointer::Kind::Move, 0, WindowToOutput(event.motion.x, event.motion.y), {}};
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            // The position is asked for separately and comes in window points, so it is scaled
            // like the other mouse positions.
            SDL_GetMouseState(&mx, &my);
            return PlatformPointer{PlatformPointer::Kind::Wheel,
                                   0,
                                   WindowToOutput(mx, my),
                                   {static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)}};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ow = 0, oh = 0;
            if (_renderer) SDL_GetRendererOutputSize(_renderer.get(), &ow, &oh);
            // SDL gives finger positions as fractions of the window, so they are scaled by the
            // output size directly: 0.5 across an output 1080 wide is 540.
            Vec2 out{event.tfinger.x * static_cast<float>(ow), event.tfinger.y * static_cast<float>(oh)};
            auto kind = event.type == SDL_FINGERDOWN ? PlatformPointer::Kind::Down
                        : event.type == SDL_FINGERUP ? PlatformPointer::Kind::Up
                                                     : PlatformPointer::Kind::Move;
            // The remainder brings SDL's 64-bit finger id into int range, and the added 1 keeps
            // touches apart from the mouse's 0: finger id 2003 becomes pointer 4.
            return PlatformPointer{kind, 1 + static_cast<int>(event.tfinger.fingerId % 1000), out, {}};
        }
        default:
            return {};
    }
}

void Platform::Present() {
    if (_renderer) SDL_RenderPresent(_renderer.get());
}

Vec2 Platform::WindowToOutput(int x, int y) const {
    // High-DPI windows have more output pixels than window points.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    if (_window) SDL_GetWindowSize(_window.get(), &ww, &wh);
    if (_renderer) SDL_GetRendererOutputSize(_renderer.get(), &ow, &oh);
    // A window 540 points wide with an output of 1080 pixels gives a factor of 2, so x = 100
    // becomes 200. Without a window ww stays 0 and the factor is 1, which also avoids dividing by
    // zero.
    float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

int Platform::DisplayRefreshRate() const {
    SDL_DisplayMode mode{};
    int display = _window ? SDL_GetWindowDisplayIndex(_window.get()) : 0;
    // The index is negative when SDL cannot tell the display, and a rate of 0 means the rate is
    // unspecified; both end at 60. Without a window the first display is asked.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace engine
