/*
 * Drives an object's CanvasGroup through four states: hidden, showing, shown and hiding. Show and
 * Hide first settle the start state, stop any running fade, switch input, raise their started
 * event and then either finish at once or start an alpha tween whose completion calls FinishShow
 * or FinishHide. Handlers run in the middle of these steps and may call back in, so each change
 * takes a new number from _change and gives up when that number has moved on.
 */
#include "engine/views/UiView.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace engine {

UiView::UiView(std::string viewCategory, std::string viewName, bool visibleAtStart)
    : category(std::move(viewCategory)), name(std::move(viewName)), startVisible(visibleAtStart) {}

void UiView::Awake() {
    Group();
}

void UiView::Start() {
    ApplyStartState();
}

void UiView::OnDestroy() {
    StopFade();
}

CanvasGroup& UiView::Group() {
    if (auto* group = GetComponent<CanvasGroup>()) return *group;
    return gameObject().AddComponent<CanvasGroup>();
}

UiView::State UiView::CurrentState() const {
    // Until the start state is applied, _state holds only its initial value, so the answer comes
    // from startVisible.
    if (!_startApplied) return startVisible ? State::Shown : State::Hidden;
    return _state;
}

bool UiView::IsVisible() const {
    State state = CurrentState();
    return state == State::Shown || state == State::Showing;
}

void UiView::ApplyStartState() {
    if (_startApplied) return;
    // Set before SetActive below, so a Show or Hide called from an enable or disable handler does
    // not apply the start state a second time.
    _startApplied = true;
    CanvasGroup& group = Group();
    _state = startVisible ? State::Shown : State::Hidden;
    group.alpha = startVisible ? 1.f : 0.f;
    SetInput(startVisible);
    gameObject().SetActive(startVisible);
}

void UiView::SetInput(bool on) {
    CanvasGroup& group = Group();
    group.interactable = on;
    group.blocksRaycasts = on;
}

void UiView::StopFade() {
    _fade.Kill(false);
    _fade = {};
}

void UiView::Show(bool animated) {
    ApplyStartState();
    if (_state == State::Shown) return;
    if (_state == State::Showing) {
        if (!animated) FinishShow();
        return;
    }
    // Read before _state is overwritten; it tells a fresh show from one that interrupts a hide.
    const bool fromHidden = _state == State::Hidden;
    StopFade();
    const unsigned change = ++_change;
    _state = animated ? State::Showing : State::Shown;
    CanvasGroup& group = Group();
    // A show interrupting a hide fades in from wherever the hide had got to.
    if (fromHidden) group.alpha = 0;
    SetInput(true);
    gameObject().SetActive(true);
    if (change != _change) return;  // an OnEnable below took over
    _showStarted.Invoke();
    // A ShowStarted handler may have called Hide, or Show(false), which ends in FinishShow. Both
    // bump _change, and going on would start a fade over their result.
    if (change != _change) return;
    if (!animated) {
        FinishShow();
        return;
    }
    // A later change kills this fade without completing it, so completion always belongs to this show.
    _fade = TweenAlpha(group, 1.f, fadeSeconds).OnComplete([this] { FinishShow(); });
}

void UiView::FinishShow() {
    StopFade();
    // Bumped here as well, so a Show still waiting in its ShowStarted handlers sees that it has
    // been completed and starts no fade.
    ++_change;
    _state = State::Shown;
    Group().alpha = 1;
    _becameVisible.Invoke();
}

void UiView::Hide(bool animated) {
    ApplyStartState();
    if (_state == State::Hidden) return;
    if (_state == State::Hiding) {
        if (!animated) FinishHide();
        return;
    }
    StopFade();
    const unsigned change = ++_change;
    _state = animated ? State::Hiding : State::Hidden;
    // Input goes off before the handlers and the fade, so a view on its way out takes no more
    // clicks.
    SetInput(false);
    _hideStarted.Invoke();
    if (change != _change) return;
    if (!animated) {
        FinishHide();
        return;
    }
    _fade = TweenAlpha(Group(), 0.f, fadeSeconds).OnComplete([this] { FinishHide(); });
}

void UiView::FinishHide() {
    StopFade();
    const unsigned change = ++_change;
    _state = State::Hidden;
    Group().alpha = 0;
    // The state and alpha are settled before this, so a disable handler that calls Show finds a
    // hidden view and starts a full fade in from 0.
    gameObject().SetActive(false);
    if (change != _change) return;  // an OnDisable below showed it again
    _hidden.Invoke();
}

UiView* UiView::FindAbove(GameObject& object) {
    for (GameObject* go = &object; go; go = go->Parent())
        if (auto* view = go->GetComponent<UiView>()) return view;
    return nullptr;
}

std::string UiView::Describe() const {
    if (category.empty() && name.empty()) return "'" + gameObject().Name() + "'";
    return "'" + category + "/" + name + "'";
}

}  // namespace engine
