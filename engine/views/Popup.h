#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Link.h"

namespace engine {

class UiView;

// A dialog with a row of buttons whose actions the caller sets each time it opens one ("Retry", "Quit").
// It is shown and hidden through a UiView on its object (added when missing, starting hidden), with the
// view's 0.3 s fade unless told otherwise. Found by name through the scene's ViewManager.
//
// A popup that comes up under a finger still tapping at what was there before must not take those taps:
// its buttons run nothing until it has finished appearing and pressGuardSeconds more have passed, and a
// press it refuses keeps it refusing for tapStreamSeconds after it, so a stream of taps never gets
// through while a press after a short pause does. Taps that fill a bar come more than twice a second, with
// a person's jitter: at 0.75 s about 1 stream in 2,500 still presses, at 0.4 s 1 in 23
// (tools/popup-guard-model). Times are unscaled.
class Popup : public Component {
public:
    static constexpr float kPressGuardSeconds = 0.5f;
    static constexpr float kTapStreamSeconds = 0.75f;

    std::string name;
    float pressGuardSeconds = kPressGuardSeconds;
    float tapStreamSeconds = kTapStreamSeconds;
    // In action order. Empty: every Button at or below the popup's object, in hierarchy order.
    std::vector<Link<Button>> buttons;

    Popup() = default;
    explicit Popup(std::string popupName) : name(std::move(popupName)) {}
    // Also unhooks from buttons elsewhere when the popup never woke (and so gets no OnDestroy).
    ~Popup() override;

    // The first action goes to the first button, the second to the second, and so on; replaces the actions
    // set before. Buttons beyond the actions do nothing when clicked; an empty function does nothing either.
    // Throws std::invalid_argument naming the popup when there are more actions than buttons.
    void SetActions(std::vector<std::function<void()>> actions);

    void Show(bool animated = true);
    void Hide(bool animated = true);
    // Shown or fading in (UiView::IsVisible).
    bool IsShown() const;
    // Fully shown and past its guard: a button pressed now runs its action.
    bool TakesPresses() const;
    // Raised with the button's index for every press the popup takes, before its action runs; a press it
    // refuses raises nothing.
    Event<std::size_t>& Pressed() { return _pressed; }

    // The view that shows and hides the popup, added when missing.
    UiView& View();
    // The buttons actions go to: the authored list, or the ones found below the popup when it is empty.
    std::vector<Button*> Buttons() const;

    // A component on the popup's object or below it, inactive ones included; nullptr when there is none.
    template <typename T>
    T* Get() const {
        return gameObject().GetComponentInChildren<T>(true);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unhook();
    void Run(std::size_t index);
    void StartGuard();
    void UnhookGuard();
    void OnShowStarted();
    void OnBecameVisible();
    double Now() const;

    struct Hook {
        Link<Button> button;
        EventToken token;
    };
    std::vector<Hook> _hooks;
    std::vector<std::function<void()>> _actions;
    // Unscaled time from which a press runs its action; infinite until the popup is fully shown.
    double _acceptFrom = 0;
    bool _guardHooked = false;
    Link<UiView> _guarded;
    Event<std::size_t> _pressed;
};

}  // namespace engine
