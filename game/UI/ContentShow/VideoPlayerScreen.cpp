/*
 * Fades a canvas group in and out around a video or a picture. Show and ShowImage both go through
 * FadeTo and leave their main work to the fade's completion callback, while Hide stops the media
 * and blocks touches before fading out. The single _fade tween is shared by all three, so the
 * latest call decides what happens.
 */
#include "game/UI/ContentShow/VideoPlayerScreen.h"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/media/MediaControls.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"

namespace game {

namespace {

// Turns an unset reference into an exception naming the object and field at the moment it is used.
template <typename T>
T& Required(T* reference, const engine::GameObject& owner, std::string_view field) {
    if (reference == nullptr)
        throw std::runtime_error("VideoPlayerScreen on '" + owner.Name() + "': " + std::string(field) +
                                 " is not set");
    return *reference;
}

}  // namespace

MediaControl& VideoPlayerScreen::Media() const {
    return Required(_mediaControl, gameObject(), "_mediaControl");
}
engine::MediaControls& VideoPlayerScreen::PlayerUI() const {
    return Required(_playerUI, gameObject(), "_playerUI");
}
engine::CanvasGroup& VideoPlayerScreen::Group() const {
    return Required(_screenCanvasGroup, gameObject(), "_screenCanvasGroup");
}
engine::GameObject& VideoPlayerScreen::VideoCont() const {
    return Required(videoCont, gameObject(), "videoCont");
}

// Starts transparent and untouchable until a fade-in completes.
void VideoPlayerScreen::Start() {
    SetTouchable(false);
    Group().SetAlpha(0);
}

void VideoPlayerScreen::OnDestroy() {
    _fade.Kill();
}

void VideoPlayerScreen::SetTouchable(bool on) {
    engine::CanvasGroup& group = Group();
    group.interactable = on;
    group.blocksRaycasts = on;
}

void VideoPlayerScreen::FadeTo(float alpha, std::function<void()> onDone) {
    _fade.Kill();  // drops the running fade's end as well
    _fade = engine::TweenAlpha(Group(), alpha, FadeSeconds);
    if (onDone) _fade.OnComplete(std::move(onDone));
}

void VideoPlayerScreen::Show(const std::string& path, std::function<void()> onComplete) {
    // An earlier picture may have left its container active in place of the video's.
    if (imageCont != nullptr) {
        imageCont->SetActive(false);
        VideoCont().SetActive(true);
    }
    // Playback waits for the full fade-in, so a Hide during the fade also prevents the video from
    // starting.
    FadeTo(1, [this, path, onComplete = std::move(onComplete)]() mutable {
        SetTouchable(true);
        engine::MediaControls& ui = PlayerUI();
        ui.SetLoadingIndicator(true);
        // The indicator may go with its scene before the first frame comes.
        std::weak_ptr<const void> uiAlive = ui.Lifetime();
        Media().Play(
            path, true,
            [&ui, uiAlive] {
                if (!uiAlive.expired()) ui.SetLoadingIndicator(false);
            },
            std::move(onComplete));
    });
}

void VideoPlayerScreen::ShowImage(const ImageObject& Item) {
    // Checked before the fade, so a missing reference throws to the caller and not later from the
    // tween's callback.
    Required(imageCont, gameObject(), "imageCont");
    Required(previeImage, gameObject(), "previeImage");
    // Item is captured by copy because the caller's object may be gone when the fade ends.
    FadeTo(1, [this, Item] {
        SetTouchable(true);
        VideoCont().SetActive(false);
        imageCont->SetActive(true);
        previeImage->gameObject().Rect().SetSize(Item.Size.ToVec2());
        previeImage->sprite = Item.Image.path;
    });
}

void VideoPlayerScreen::Hide() {
    Media().Stop();
    SetTouchable(false);
    FadeTo(0, {});
    if (imageCont != nullptr) {
        imageCont->SetActive(false);
        VideoCont().SetActive(true);
    }
}

}  // namespace game
