#include "game/UI/Popups/PopupFrame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTweens.h"
#include "engine/views/Popup.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"
#include "game/AudioController/SoundFeedback.h"

namespace game {

void PopupFrame::Start() {
    engine::Popup* popup = gameObject().GetComponent<engine::Popup>();
    if (!popup) return;
    _popup = popup;
    popup->View().fadeSeconds = OpenSeconds;
    popup->View().ShowStarted().Add(this, &PopupFrame::Open);
    // The popup's own word on a press: one it refuses (still appearing, or a tap of the stream that
    // brought it up) must not close it either.
    popup->Pressed().Add(this, &PopupFrame::Close);
    // Shown before this first frame: grow now.
    if (popup->IsShown()) Open();
}

void PopupFrame::OnDestroy() {
    _grow.Kill();
    if (engine::Popup* popup = _popup.Get()) {
        popup->View().ShowStarted().Remove(this, &PopupFrame::Open);
        popup->Pressed().Remove(this, &PopupFrame::Close);
    }
}

void PopupFrame::Open() {
    if (openSound) PlayEffect(engine(), *openSound);
    engine::GameObject* panel = _panel.Get();
    if (!panel) return;
    _grow.Kill();
    panel->Rect().localScale = {StartScale, StartScale, 1};
    _grow = engine::TweenScale(*panel, {1, 1, 1}, OpenSeconds);
}

void PopupFrame::Close(std::size_t /*button*/) {
    if (engine::Popup* popup = _popup.Get()) popup->Hide();
}

}  // namespace game
