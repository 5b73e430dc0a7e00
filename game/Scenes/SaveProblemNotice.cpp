/*
 * Compares the store's state with the banner's at each update, then shows, hides or retries. The
 * banner is built at the first failure and afterwards only switched on and off, so a game that
 * saves without trouble never creates it.
 */
#include "game/Scenes/SaveProblemNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/Scenes/SceneKit.h"

namespace game {

bool SaveProblemNotice::IsShown() const {
    return _banner != nullptr && _banner->ActiveSelf();
}

void SaveProblemNotice::Update() {
    engine::PreferenceStore& store = engine().Prefs();
    const auto& failure = store.LastFlushFailure();
    // The banner needs both: changes still waiting and a recorded failure. Waiting changes alone
    // are no problem, since they may simply not have been flushed yet.
    if (!store.HasPendingChanges() || !failure) {
        if (IsShown()) Hide();
        return;
    }
    if (!IsShown()) {
        Show(failure->diskFull);
        // The wait starts at the showing: a banner shown at 10.0 s brings the next flush in the
        // first update at or after 12.0 s.
        _triedAt = engine().GetTime().unscaledTime;
        return;
    }
    const double now = engine().GetTime().unscaledTime;
    if (now - _triedAt < RetrySeconds) return;
    _triedAt = now;
    // The store logs a failure once, not at every retry.
    if (store.Flush()) Hide();
}

void SaveProblemNotice::Show(bool diskFull) {
    if (_banner == nullptr) {
        engine::GameObject& root = gameObject().GetScene().CreateObject("SaveProblem");
        root.Rect().StretchToParent();
        root.AddComponent<engine::Canvas>().sortingOrder = 2050;
        engine::Image& panel = SceneKit::Panel(root, "Banner", {60, 200, 960, 200});
        panel.raycastTarget = false;
        _text = &SceneKit::Label(root, "SaveProblemText", "", {100, 224, 880, 80}, 38, true);
        _text->color = SceneKit::kGold;
        _text->raycastTarget = false;
        engine::Text& hint = SceneKit::Label(root, "SaveProblemHint", HintText, {100, 304, 880, 70}, 32);
        hint.color = SceneKit::kTextColor;
        hint.raycastTarget = false;
        _banner = &root;
    }
    // Chosen at every showing, since the cause may differ from the last one.
    _text->text = diskFull ? DiskFullText : OtherText;
    _banner->SetActive(true);
}

void SaveProblemNotice::Hide() {
    if (_banner != nullptr) _banner->SetActive(false);
}

}  // namespace game
