/*
 * Gates a popup's button clicks on the state of its view and on a moving time threshold. The
 * view's events drive that threshold: it becomes infinite when a show starts and finite once the
 * view is fully visible. Every target button gets a hook that calls Run with its index, and Run
 * either pushes the threshold back or raises the press event and then the action. Hooks on both
 * the view and the buttons must be removed before the popup goes away.
 */
#include "engine/views/Popup.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/views/UiView.h"

namespace engine {

Popup::~Popup() {
    Unhook();
    UnhookGuard();
}

void Popup::Awake() {
    StartGuard();
}

double Popup::Now() const {
    return engine().GetTime().unscaledTime;
}

void Popup::StartGuard() {
    // Awake and Show both come here, so a popup shown before it woke is guarded too, and neither
    // event is hooked twice.
    if (_guardHooked) return;
    UiView& view = View();
    _guarded = view;
    view.ShowStarted().Add(this, &Popup::OnShowStarted);
    view.BecameVisible().Add(this, &Popup::OnBecameVisible);
    _guardHooked = true;
}

void Popup::OnShowStarted() {
    _acceptFrom = std::numeric_limits<double>::infinity();
}

void Popup::OnBecameVisible() {
    _acceptFrom = Now() + pressGuardSeconds;
}

bool Popup::TakesPresses() const {
    const auto* view = GetComponent<UiView>();
    return view != nullptr && view->CurrentState() == UiView::State::Shown && Now() >= _acceptFrom;
}

void Popup::OnDestroy() {
    Unhook();
    UnhookGuard();
}

UiView& Popup::View() {
    if (auto* view = GetComponent<UiView>()) return *view;
    auto& view = gameObject().AddComponent<UiView>();
    view.startVisible = false;
    return view;
}

std::vector<Button*> Popup::Buttons() const {
    std::vector<Button*> found;
    if (buttons.empty()) {
        gameObject().GetComponentsInChildren(found, true);
        return found;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Button* button = buttons[i].Get();
        // Skipping a dead entry would shift later buttons onto the wrong actions.
        if (!button)
            throw std::runtime_error("popup '" + name + "': button " + std::to_string(i) +
                                     " is missing or destroyed");
        found.push_back(button);
    }
    return found;
}

void Popup::SetActions(std::vector<std::function<void()>> actions) {
    std::vector<Button*> targets = Buttons();
    // Checked before Unhook, so a throw leaves the previous actions and hooks working.
    if (actions.size() > targets.size())
        throw std::invalid_argument("popup '" + name + "' has " + std::to_string(targets.size()) +
                                    " buttons but was given " + std::to_string(actions.size()) + " actions");
    Unhook();
    _actions = std::move(actions);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EventToken token = targets[i]->OnClick().Add([this, i] { Run(i); });
        _hooks.push_back({Link<Button>(targets[i]), token});
    }
}

void Popup::UnhookGuard() {
    if (UiView* view = _guarded.Get()) {
        view->ShowStarted().Remove(this, &Popup::OnShowStarted);
        view->BecameVisible().Remove(this, &Popup::OnBecameVisible);
    }
    // Cleared so that the destructor's call after OnDestroy finds nothing to remove.
    _guarded = {};
    _guardHooked = false;
}

void Popup::Unhook() {
    for (auto& hook : _hooks)
        if (Button* button = hook.button.Get()) button->OnClick().Remove(hook.token);
    _hooks.clear();
}

void Popup::Run(std::size_t index) {
    if (!TakesPresses()) {
        // Visible at 10.0 with the default times, it accepts from 10.5; a press at 10.2 moves that
        // to 10.95. During the fade-in max keeps infinity.
        _acceptFrom = std::max(_acceptFrom, Now() + tapStreamSeconds);
        return;
    }
    _pressed.Invoke(index);
    // Tested after the event, whose handlers may have replaced the actions.
    if (index >= _actions.size() || !_actions[index]) return;
    // Copied: the action may well set new actions on this popup.
    auto action = _actions[index];
    engine().Guarded(*this, "popup '" + name + "' button " + std::to_string(index) + " action", action);
}

void Popup::Show(bool animated) {
    StartGuard();
    // Presses are heard through the hooks, also on a popup shown without actions.
    if (_hooks.empty()) SetActions({});
    View().Show(animated);
}

void Popup::Hide(bool animated) {
    View().Hide(animated);
}

bool Popup::IsShown() const {
    const auto* view = GetComponent<UiView>();
    return view ? view->IsVisible() : false;
}

}  // namespace engine
