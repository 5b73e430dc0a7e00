/*
 * Destroys a texture with its wrapper or earlier through Release(), which nulls the pointer so
 * that the destructor does not free it again.
 */
#include "engine/text/TextTexture.h"

#include <SDL.h>

namespace engine {

TextTexture::TextTexture(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
    : _renderer(renderer), _texture(texture), _width(width), _height(height) {}

TextTexture::~TextTexture() {
    if (_texture && SDL_WasInit(SDL_INIT_VIDEO)) SDL_DestroyTexture(_texture);
}

void TextTexture::Release() {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
}

}  // namespace engine
