#pragma once

#include <memory>

#include "engine/render/Renderer.h"

struct AVFrame;

namespace engine {

class VideoSurface;

// The streaming texture a player draws its pictures into, and the surface that shows it. yuv420p
// pictures go to an IYUV texture plane by plane, RGBA and BGRA ones to a texture of that layout.
// Released (the surface cleared first) when the player is done with it or when the renderer goes away.
class VideoTexture {
public:
    // `pixelFormat` is FFmpeg's: yuv420p, rgba or bgra. Throws std::runtime_error with SDL's reason
    // when the texture cannot be made, std::invalid_argument for another format.
    VideoTexture(SDL_Renderer* renderer, int width, int height, int pixelFormat);
    ~VideoTexture();
    VideoTexture(const VideoTexture&) = delete;
    VideoTexture& operator=(const VideoTexture&) = delete;

    SDL_Renderer* Owner() const { return _renderer; }
    // Null once released.
    SDL_Texture* Get() const { return _texture.get(); }
    bool Fits(int width, int height, int pixelFormat) const {
        return _texture && width == _width && height == _height && pixelFormat == _pixelFormat;
    }
    // The clockwise turn the surface shows the texture with (its pictures are stored on their side).
    void SetRotation(int rotation) { _rotation = rotation; }

    // Copies the picture in; it must have this texture's size and format.
    void Upload(const AVFrame& picture);

    // Shows the texture on `surface` (null: on none), clearing the surface shown before.
    void ShowOn(VideoSurface* surface);
    VideoSurface* Surface() const;
    // Clears the surface (when it still shows this texture) and destroys the texture.
    void Release();

private:
    void Detach();

    SDL_Renderer* _renderer;
    TexturePtr _texture;
    int _width;
    int _height;
    int _pixelFormat;
    int _rotation = 0;
    VideoSurface* _surface = nullptr;
    std::weak_ptr<const void> _surfaceAlive;
};

}  // namespace engine
