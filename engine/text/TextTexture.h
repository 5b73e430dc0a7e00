#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A rendered text held as a texture of one SDL renderer. Destroying an SDL renderer frees its textures
// behind our back, so this wrapper only destroys its texture while video is still running (the
// platform shuts video down right after its renderer) and can be told to let go of it.
class TextTexture {
public:
    // Takes ownership of the texture.
    TextTexture(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height);
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;
    ~TextTexture();

    SDL_Renderer* Owner() const { return _renderer; }
    // Null once released or forgotten.
    SDL_Texture* Get() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Destroys the texture now; its renderer must still be alive.
    void Release();
    // Drops the texture without destroying it: its renderer is gone or will free it.
    void Forget() { _texture = nullptr; }

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _texture;
    int _width;
    int _height;
};

}  // namespace engine
