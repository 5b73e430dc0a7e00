/*
 * Owns one SDL streaming texture and keeps track of the surface showing it. Pictures are copied in
 * with Upload, and ShowOn hands the surface a raw texture pointer together with size and rotation.
 * Because the surface does not own the texture, Release takes the pointer back before destroying
 * it.
 */
#include "engine/media/VideoTexture.h"

#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/media/FfmpegHandles.h"
#include "engine/ui/VideoSurface.h"

namespace engine {

namespace {

// Runs before SDL_CreateTexture is called, so an unsupported format throws std::invalid_argument
// with no texture made.
Uint32 SdlFormat(int pixelFormat) {
    switch (pixelFormat) {
        case AV_PIX_FMT_YUV420P:
            return SDL_PIXELFORMAT_IYUV;
        case AV_PIX_FMT_RGBA:
            return SDL_PIXELFORMAT_RGBA32;
        case AV_PIX_FMT_BGRA:
            return SDL_PIXELFORMAT_BGRA32;
        default:
            throw std::invalid_argument("no video texture takes pictures in FFmpeg pixel format " +
                                        std::to_string(pixelFormat));
    }
}

}  // namespace

VideoTexture::VideoTexture(SDL_Renderer* renderer, int width, int height, int pixelFormat)
    : _renderer(renderer), _width(width), _height(height), _pixelFormat(pixelFormat) {
    _texture.reset(
        SDL_CreateTexture(renderer, SdlFormat(pixelFormat), SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!_texture)
        throw std::runtime_error("a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " video texture cannot be made: " + SDL_GetError());
}

VideoTexture::~VideoTexture() {
    Release();
}

void VideoTexture::Upload(const AVFrame& picture) {
    // After Release a late picture is ignored without an error.
    if (!_texture) return;
    const int r =
        _pixelFormat == AV_PIX_FMT_YUV420P
            ? SDL_UpdateYUVTexture(_texture.get(), nullptr, picture.data[0], picture.linesize[0],
                                   picture.data[1], picture.linesize[1], picture.data[2], picture.linesize[2])
            : SDL_UpdateTexture(_texture.get(), nullptr, picture.data[0], picture.linesize[0]);
    if (r != 0)
        throw std::runtime_error(std::string("a video picture cannot be uploaded: ") + SDL_GetError());
}

VideoSurface* VideoTexture::Surface() const {
    // The raw pointer is used only while the surface's lifetime token is alive, since the surface
    // may be destroyed first.
    return _surfaceAlive.expired() ? nullptr : _surface;
}

void VideoTexture::Detach() {
    // A surface that has since been given another texture is left as it is.
    if (VideoSurface* surface = Surface(); surface && surface->Texture() == _texture.get() && _texture)
        surface->ClearTexture();
    _surface = nullptr;
    _surfaceAlive.reset();
}

void VideoTexture::ShowOn(VideoSurface* surface) {
    // Showing on the same surface again skips the clearing but still calls SetTexture, which is
    // how a changed rotation reaches the surface.
    if (surface != Surface()) Detach();
    if (!surface || !_texture) return;
    _surface = surface;
    _surfaceAlive = surface->Lifetime();
    surface->SetTexture(_texture.get(), _width, _height, _rotation);
}

void VideoTexture::Release() {
    Detach();
    _texture.reset();
}

}  // namespace engine
