#pragma once

namespace engine {

// Holds the font library open: TTF_Init on construction, TTF_Quit on destruction. The library counts
// its users, so several holders may coexist.
class TtfLibrary {
public:
    // Throws std::runtime_error with the library's reason when it cannot start.
    TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    ~TtfLibrary();
};

}  // namespace engine
