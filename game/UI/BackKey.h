#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class Button;
class CanvasGroup;
class Engine;
class UiView;
}  // namespace engine

namespace game {

// The phone's back key (Escape on a desktop): presses the back button of the top-most shown view or
// overlay. Views without one (the main menu) are not listed, so the key does nothing there.
class BackKey : public engine::Component {
public:
    struct Entry {
        engine::Link<engine::UiView> view;
        engine::Link<engine::Button> button;
        // For an overlay that is not a view (the media viewer): shown while its cover can be seen. An
        // entry with neither view nor cover is the scene's own back button, always there.
        engine::Link<engine::CanvasGroup> cover;

        bool Shown() const;
    };

    // Authored, in drawing order: the last shown entry is the top-most one.
    std::vector<Entry> entries;

    // Clicks the top-most shown view's button when it can be pressed; false when nothing was pressed.
    bool Press();
    // Press() on the first BackKey of the engine's loaded scenes; false when there is none.
    static bool PressIn(engine::Engine& engine);
};

}  // namespace game
