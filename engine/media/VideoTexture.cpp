#include "engine/media/VideoTexture.h"

#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/media/FfmpegHandles.h"
#include "engine/ui/VideoSurface.h"

namespace engine {

VideoTexture::VideoTexture(SDL_Renderer* renderer, int width, int height, bool planarYuv)
    : _renderer(renderer), _width(width), _height(height), _planarYuv(planarYuv) {
    _texture.reset(SDL_CreateTexture(renderer, planarYuv ? SDL_PIXELFORMAT_IYUV : SDL_PIXELFORMAT_RGBA32,
                                     SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!_texture)
        throw std::runtime_error("a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " video texture cannot be made: " + SDL_GetError());
}

VideoTexture::~VideoTexture() {
    Release();
}

void VideoTexture::Upload(const AVFrame& picture) {
    if (!_texture) return;
    const int r =
        _planarYuv
            ? SDL_UpdateYUVTexture(_texture.get(), nullptr, picture.data[0], picture.linesize[0],
                                   picture.data[1], picture.linesize[1], picture.data[2], picture.linesize[2])
            : SDL_UpdateTexture(_texture.get(), nullptr, picture.data[0], picture.linesize[0]);
    if (r != 0)
        throw std::runtime_error(std::string("a video picture cannot be uploaded: ") + SDL_GetError());
}

VideoSurface* VideoTexture::Surface() const {
    return _surfaceAlive.expired() ? nullptr : _surface;
}

void VideoTexture::Detach() {
    if (VideoSurface* surface = Surface(); surface && surface->Texture() == _texture.get() && _texture)
        surface->ClearTexture();
    _surface = nullptr;
    _surfaceAlive.reset();
}

void VideoTexture::ShowOn(VideoSurface* surface) {
    if (surface != Surface()) Detach();
    if (!surface || !_texture) return;
    _surface = surface;
    _surfaceAlive = surface->Lifetime();
    surface->SetTexture(_texture.get(), _width, _height);
}

void VideoTexture::Release() {
    Detach();
    _texture.reset();
}

}  // namespace engine
