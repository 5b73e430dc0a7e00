/*
 * Ties SDL_ttf's start and stop to an object's lifetime; a failed start throws, so TTF_Quit is not
 * called.
 */
#include "engine/text/TtfLibrary.h"

#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace engine {

TtfLibrary::TtfLibrary() {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the font library: ") + TTF_GetError());
}

TtfLibrary::~TtfLibrary() {
    TTF_Quit();
}

}  // namespace engine
