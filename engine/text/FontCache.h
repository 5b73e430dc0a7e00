#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/text/TtfLibrary.h"

// SDL_ttf's own name for its font type, declared here so the header does not pull in SDL_ttf.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

class Log;

struct FontDeleter {
    void operator()(TTF_Font* font) const;
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Open fonts by file and pixel size. The font library starts on first use. A file that cannot be
// opened is reported once (naming the path) and then gives null without trying again.
class FontCache {
public:
    explicit FontCache(Log& log) : _log(log) {}
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // Null when the font library or the file is unusable.
    TTF_Font* Get(const std::filesystem::path& file, int pixelSize);
    // Closes every font and forgets past failures.
    void Clear();
    std::size_t OpenCount() const { return _fonts.size(); }

private:
    Log& _log;
    // Declared before the fonts so that they are closed before the library quits.
    std::optional<TtfLibrary> _library;
    bool _libraryFailed = false;
    std::map<std::pair<std::string, int>, FontPtr> _fonts;
    std::set<std::string> _failedFiles;
};

}  // namespace engine
