#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/UI/ContentShow/ImageObject.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class MediaControls;
}  // namespace engine

namespace game {

class MediaControl;

// Full-screen overlay showing one video or one picture. It fades in over FadeSeconds and takes
// touches only once the fade-in is over; a video shows the loading indicator until its first frame.
// A new Show, ShowImage or Hide cancels a fade still running, with what its end would have done.
class VideoPlayerScreen : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.15f;

    // Authored references.
    void SetMediaControl(MediaControl* mediaControl) { _mediaControl = mediaControl; }
    void SetPlayerUI(engine::MediaControls* playerUI) { _playerUI = playerUI; }
    void SetScreenCanvasGroup(engine::CanvasGroup* group) { _screenCanvasGroup = group; }

    engine::GameObject* videoCont = nullptr;
    engine::GameObject* imageCont = nullptr;  // may be absent: then only videos can be shown
    engine::Image* previeImage = nullptr;

    // `path` is relative to the streaming-assets folder; onComplete (may be empty) runs each time the
    // video finishes.
    void Show(const std::string& path, std::function<void()> onComplete);
    // Throws std::runtime_error naming the object when it has no imageCont or previeImage.
    void ShowImage(const ImageObject& Item);
    void Hide();

    bool IsFading() const { return _fade.IsActive(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    MediaControl& Media() const;
    engine::MediaControls& PlayerUI() const;
    engine::CanvasGroup& Group() const;
    engine::GameObject& VideoCont() const;
    void FadeTo(float alpha, std::function<void()> onDone);
    void SetTouchable(bool on);

    MediaControl* _mediaControl = nullptr;
    engine::MediaControls* _playerUI = nullptr;
    engine::CanvasGroup* _screenCanvasGroup = nullptr;
    engine::Tween _fade;
};

}  // namespace game
