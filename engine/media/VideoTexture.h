#pragma once

#include <memory>

#include "engine/render/Renderer.h"

struct AVFrame;

namespace engine {

class VideoSurface;

// The streaming texture a player draws its pictures into, and the surface that shows it. yuv420p
// pictures go to an IYUV texture plane by plane, RGBA ones to an RGBA texture. Released (the surface
// cleared first) when the player is done with it or when the renderer goes away.
class VideoTexture {
public:
    // Throws std::runtime_error with SDL's reason when the texture cannot be made.
    VideoTexture(SDL_Renderer* renderer, int width, int height, bool planarYuv);
    ~VideoTexture();
    VideoTexture(const VideoTexture&) = delete;
    VideoTexture& operator=(const VideoTexture&) = delete;

    SDL_Renderer* Owner() const { return _renderer; }
    // Null once released.
    SDL_Texture* Get() const { return _texture.get(); }
    bool Fits(int width, int height, bool planarYuv) const {
        return _texture && width == _width && height == _height && planarYuv == _planarYuv;
    }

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
    bool _planarYuv;
    VideoSurface* _surface = nullptr;
    std::weak_ptr<const void> _surfaceAlive;
};

}  // namespace engine
