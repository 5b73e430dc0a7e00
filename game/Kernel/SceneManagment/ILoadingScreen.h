#pragma once

#include <string>

namespace game {

// The overlay that covers the screen while a scene changes.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual void Show(bool instantly) = 0;
    virtual void Hide(bool instantly) = 0;
    // Covers the screen at once with the reason the game cannot go on; it stays until the next Show.
    virtual void ShowFailure(const std::string& reason) = 0;
};

}  // namespace game
