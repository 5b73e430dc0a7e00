#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class GameObject;

// A screen or panel that is shown and hidden as a whole, through the CanvasGroup on its object (added
// when missing). Views are found by category and name through the scene's ViewManager, or driven directly.
//
// A shown view is active with alpha 1 and takes input; a hidden one is inactive with alpha 0. An animated
// show activates the object at once and fades in over kFadeSeconds; an animated hide stops taking input at
// once, fades out and deactivates the object at the end. Events come in order: ShowStarted at the call,
// BecameVisible once fully shown; HideStarted at the call, Hidden once hidden. Instant changes raise both at
// the call. A show during a running hide (or the other way round) stops that fade where it is, without
// finishing it, and fades from there; the interrupted change raises no more events. Showing a view that is
// shown or fading in (or hiding one that is hidden or fading out) changes nothing and raises nothing, except
// that an instant call finishes a running fade in the same direction at once.
class UiView : public Component {
public:
    static constexpr float kFadeSeconds = 0.3f;

    enum class State { Hidden, Showing, Shown, Hiding };

    // Both empty: the view is not looked up by the ViewManager, only driven directly.
    std::string category;
    std::string name;
    // The view's state when its scene starts: shown (active, alpha 1) or hidden (inactive, alpha 0).
    bool startVisible = true;
    // Length of an animated show or hide.
    float fadeSeconds = kFadeSeconds;

    UiView() = default;
    UiView(std::string category, std::string name, bool startVisible = true);

    void Show(bool animated);
    void Hide(bool animated);
    // True from a call to Show until a call to Hide: while shown and while fading in.
    bool IsVisible() const;
    State CurrentState() const;

    Event<>& ShowStarted() { return _showStarted; }
    Event<>& BecameVisible() { return _becameVisible; }
    Event<>& HideStarted() { return _hideStarted; }
    Event<>& Hidden() { return _hidden; }

    // The group on the view's object, added when missing.
    CanvasGroup& Group();

    // Puts the view in its startVisible state, once: at its Start, at the first Show or Hide, or when the
    // scene's ViewManager first finds it (views on inactive objects never reach their own Start).
    void ApplyStartState();

    // The nearest view on the object or above it; nullptr when there is none.
    static UiView* FindAbove(GameObject& object);

    // "category/name" for messages, or the object's name for a view without either.
    std::string Describe() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetInput(bool on);
    void StopFade();
    void FinishShow();
    void FinishHide();

    State _state = State::Shown;
    bool _startApplied = false;
    // Counts state changes, so a change made from an event handler stops the one that raised the event.
    unsigned _change = 0;
    Tween _fade;
    Event<> _showStarted, _becameVisible, _hideStarted, _hidden;
};

}  // namespace engine
