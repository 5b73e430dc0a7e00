/*
 * Drives a video control from two buttons and shows or hides itself through its canvas group. The
 * pause button switches between Pause and Continue on the panel's own flag, not on a state read
 * from the player. Construct must come before any click, and Dispose removes what Initialize
 * hooked.
 */
#include "game/UI/Panels/VideoControlPanel.h"

#include <string>

#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/widgets/Button.h"
#include "game/Gameplay/Video/VideoControl.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void VideoControlPanel::Construct(VideoControl& videoControl) {
    _videoControl = &videoControl;
}

void VideoControlPanel::Initialize() {
    // The group and the label are resolved before any button is hooked, so a missing one throws
    // while no handler is attached yet.
    AuthoredLink(_canvasGroup, *this, "_canvasGroup");
    engine::Text& caption = AuthoredLink(_pauseLabel, *this, "_pauseLabel");
    AuthoredLink(_btnPause, *this, "_btnPause").OnClick().Add(this, &VideoControlPanel::OnPauseClicked);
    AuthoredLink(_btnStop, *this, "_btnStop").OnClick().Add(this, &VideoControlPanel::OnStopClicked);
    caption.SetText(std::string(PauseCaption));
}

void VideoControlPanel::Dispose() {
    if (engine::Button* button = _btnPause.Get())
        button->OnClick().Remove(this, &VideoControlPanel::OnPauseClicked);
    if (engine::Button* button = _btnStop.Get())
        button->OnClick().Remove(this, &VideoControlPanel::OnStopClicked);
}

void VideoControlPanel::OnPauseClicked() {
    // Resolved before the flag changes: if the label is missing, the throw leaves both the flag
    // and the player as they were.
    engine::Text& caption = AuthoredLink(_pauseLabel, *this, "_pauseLabel");
    if (_isPaused) {
        _isPaused = false;
        _videoControl->Continue();
        caption.SetText(std::string(PauseCaption));
    } else {
        _isPaused = true;
        _videoControl->Pause();
        caption.SetText(std::string(ContinueCaption));
    }
}

void VideoControlPanel::OnStopClicked() {
    _videoControl->Stop();
    Hide();
}

void VideoControlPanel::Show() {
    SetVisible(true);
}

void VideoControlPanel::Hide() {
    SetVisible(false);
}

// The object stays active and only the group changes: hidden means alpha 0, not interactable and
// no longer blocking raycasts to what lies beneath.
void VideoControlPanel::SetVisible(bool on) {
    engine::CanvasGroup& group = AuthoredLink(_canvasGroup, *this, "_canvasGroup");
    group.SetAlpha(on ? 1.0f : 0.0f);
    group.interactable = on;
    group.blocksRaycasts = on;
}

}  // namespace game
