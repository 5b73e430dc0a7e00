#pragma once

#include <functional>

#include <vector>

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class Button;
class CanvasGroup;
class Engine;
class EventSystem;
class UiView;
}  // namespace engine

namespace game {

// The phone's back key (Escape on a desktop): presses the back button of the top-most shown view or
// overlay, or runs its action where it has none (the main menu asks whether to quit). Nothing happens
// while another canvas covers the button (or the view), as the loading overlay does while a scene changes.
class BackKey : public engine::Component {
public:
    struct Entry {
        engine::Link<engine::UiView> view;
        engine::Link<engine::Button> button;
        // For an overlay that is not a view (the media viewer): shown while its cover can be seen. An
        // entry with neither view nor cover is the scene's own back button, always there.
        engine::Link<engine::CanvasGroup> cover;
        // For a view without a back button (the main menu): what the key does there instead.
        std::function<void()> action = {};

        bool Shown() const;
    };

    // Authored, in drawing order: the last shown entry is the top-most one.
    std::vector<Entry> entries;

    // Clicks the top-most shown view's button unless another canvas covers its centre; false when
    // nothing was pressed.
    bool Press(const engine::EventSystem& events);
    // Press() on the first BackKey of the engine's loaded scenes; false when there is none.
    static bool PressIn(engine::Engine& engine, const engine::EventSystem& events);
};

}  // namespace game
