/*
 * Opens TrueType fonts on demand and keeps each one under its path and pixel size. An open font is
 * returned first; only then can a remembered failure turn the request away. The font library
 * starts once, before the first file is tried, and a failed start is final for this cache.
 */
#include "engine/text/FontCache.h"

#include <SDL_ttf.h>

#include <exception>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

void FontDeleter::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

FontCache::~FontCache() {
    _fonts.clear();
}

TTF_Font* FontCache::Get(const std::filesystem::path& file, int pixelSize) {
    if (pixelSize <= 0) return nullptr;
    const std::string name = file.string();
    auto found = _fonts.find({name, pixelSize});
    if (found != _fonts.end()) return found->second.get();
    // Failures are kept per path, so after one failed size no new size of that file is tried until
    // Clear().
    if (_failedFiles.count(name)) return nullptr;

    if (!_library && !_libraryFailed) {
        try {
            _library.emplace();
        } catch (const std::exception& e) {
            _libraryFailed = true;
            _log.Error(std::string("Text cannot be drawn: ") + e.what());
        }
    }
    if (!_library) return nullptr;

    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        _failedFiles.insert(name);
        _log.Error("Font file '" + name + "' does not exist; text in it is not drawn");
        return nullptr;
    }
    FontPtr font(TTF_OpenFont(name.c_str(), pixelSize));
    if (!font) {
        _failedFiles.insert(name);
        _log.Error("Font file '" + name + "' cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    // The map takes ownership, so callers borrow the pointer until Clear() or destruction.
    TTF_Font* raw = font.get();
    _fonts.emplace(std::make_pair(name, pixelSize), std::move(font));
    return raw;
}

void FontCache::Clear() {
    _fonts.clear();
    _failedFiles.clear();
}

}  // namespace engine
