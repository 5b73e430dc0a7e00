#pragma once

namespace game {

// The overlay that covers the screen while a scene changes.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual void Show(bool instantly) = 0;
    virtual void Hide(bool instantly) = 0;
};

}  // namespace game
