#include "engine/platform/Platform.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

void Platform::WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void Platform::RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }

Platform::Platform(Engine& engine, PlatformConfig config) : _engine(engine), _config(std::move(config)) {
    if (_config.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    if (_config.headless) return;

    _window.reset(SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   _config.windowWidth, _config.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_window) {
        std::string reason = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open the game window: " + reason);
    }
    _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!_renderer) {
        _engine.GetLog().Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), using software");
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!_renderer) {
        std::string reason = SDL_GetError();
        _window.reset();
        SDL_Quit();
        throw std::runtime_error("cannot create a renderer: " + reason);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) == 0) {
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        _engine.GetLog().Info(std::string("renderer: ") + info.name + (_vsync ? " (vsync)" : ""));
    }
}

Platform::~Platform() {
    _renderer.reset();
    _window.reset();
    SDL_Quit();
}

bool Platform::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _closed = true;
                _engine.Quit();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _engine.SetApplicationFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _engine.SetApplicationFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                _engine.SetApplicationFocus(true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                _engine.SetApplicationFocus(false);
                break;
            default:
                break;
        }
    }
    return !_closed;
}

void Platform::Present() {
    if (!_renderer) return;
    SDL_SetRenderDrawColor(_renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(_renderer.get());
    SDL_RenderPresent(_renderer.get());
}

int Platform::DisplayRefreshRate() const {
    SDL_DisplayMode mode{};
    int display = _window ? SDL_GetWindowDisplayIndex(_window.get()) : 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

}  // namespace engine
