/*
 * Shows one of four preloaded clips by setting the alpha of the groups stacked above the idle
 * layer and by starting and stopping the layers' players. Initialize readies the layers and starts
 * their preparation, and the loading screen goes away when the idle one is done. After that each
 * Play method stops the clips that must not run, clears the other groups and starts its own clip.
 * Each group has its own tween, so that a change of alpha can first end the fade running on that
 * group.
 */
#include "game/Gameplay/Video/GameplayMultyVideoControl.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/Gameplay/Video/VideoControl.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void GameplayMultyVideoControl::Construct(ILoadingScreen& loadingScreen) {
    _loadingScreen = &loadingScreen;
}

VideoControl& GameplayMultyVideoControl::Idle() const {
    return AuthoredLink(_videoControlIdle, *this, "_videoControlIdle");
}

VideoControl& GameplayMultyVideoControl::Smile() const {
    return AuthoredLink(_videoControlSmile, *this, "_videoControlSmile");
}

VideoControl& GameplayMultyVideoControl::Laughter() const {
    return AuthoredLink(_videoControlLaughter, *this, "_videoControlLaughter");
}

VideoControl& GameplayMultyVideoControl::Reverse() const {
    return AuthoredLink(_videoControlReverse, *this, "_videoControlReverse");
}

engine::CanvasGroup& GameplayMultyVideoControl::SmileGroup() const {
    return AuthoredLink(_canvasGroupSmile, *this, "_canvasGroupSmile");
}

engine::CanvasGroup& GameplayMultyVideoControl::ReverseGroup() const {
    return AuthoredLink(_canvasGroupReverse, *this, "_canvasGroupReverse");
}

engine::CanvasGroup& GameplayMultyVideoControl::LaughterGroup() const {
    return AuthoredLink(_canvasGroupLaugter, *this, "_canvasGroupLaugter");
}

void GameplayMultyVideoControl::Initialize() {
    // All four layers are looked up before any is touched, so a missing one throws while nothing
    // has been changed.
    VideoControl& idle = Idle();
    VideoControl& smile = Smile();
    VideoControl& laughter = Laughter();
    VideoControl& reverse = Reverse();
    // Has to precede Prepare: a VideoControl makes its timer in Initialize, and its Prepare throws
    // without one.
    idle.Initialize();
    smile.Initialize();
    laughter.Initialize();
    reverse.Initialize();
    SetAlpha(SmileGroup(), _smileFade, 0);
    SetAlpha(ReverseGroup(), _reverseFade, 0);
    SetAlpha(LaughterGroup(), _laughterFade, 0);
    idle.SetLoop(true);
    Prepare(idle, _areaData.idle, true);
    Prepare(smile, _areaData.smile, false);
    Prepare(laughter, _areaData.laughter, false);
    Prepare(reverse, _areaData.smileReverse, false);
}

void GameplayMultyVideoControl::Prepare(VideoControl& layer, const std::string& path, bool keepPlaying) {
    // The callback runs at a later tick, after this call has returned, so it holds a pointer to
    // the layer, which must still exist by then, as must this object.
    VideoControl* control = &layer;
    // Playing and stopping at once leaves the layer decoded at its first frame, ready to show.
    layer.Prepare(path).Done([this, control, keepPlaying] {
        control->Play();
        if (keepPlaying)
            _loadingScreen->Hide(false);
        else
            control->Stop();
    });
}

void GameplayMultyVideoControl::SetAlpha(engine::CanvasGroup& group, engine::Tween& tween, float alpha) {
    tween.Kill();
    group.SetAlpha(alpha);
}

void GameplayMultyVideoControl::ShowAlpha(engine::CanvasGroup& group, engine::Tween& tween, bool fade) {
    tween.Kill();
    if (fade)
        tween = engine::TweenAlpha(group, 1, FadeSeconds);
    else
        group.SetAlpha(1);
}

void GameplayMultyVideoControl::PlayIdle() {
    Smile().Stop();
    Laughter().Stop();
    Reverse().Stop();
    SetAlpha(SmileGroup(), _smileFade, 0);
    SetAlpha(LaughterGroup(), _laughterFade, 0);
    SetAlpha(ReverseGroup(), _reverseFade, 0);
    // After a smile the idle clip is still running and Play leaves it alone; after laughter or a
    // reverse it was stopped and has to be started here.
    Idle().Play();
}

// The idle layer is not stopped, so it goes on moving beneath the smile while that fades in.
void GameplayMultyVideoControl::PlaySmile(bool fade) {
    Laughter().Stop();
    Reverse().Stop();
    ShowAlpha(SmileGroup(), _smileFade, fade);
    SetAlpha(ReverseGroup(), _reverseFade, 0);
    SetAlpha(LaughterGroup(), _laughterFade, 0);
    Smile().Play();
}

void GameplayMultyVideoControl::PlayLaughter(bool fade) {
    Idle().Stop();
    Smile().Stop();
    Reverse().Stop();
    ShowAlpha(LaughterGroup(), _laughterFade, fade);
    SetAlpha(ReverseGroup(), _reverseFade, 0);
    SetAlpha(SmileGroup(), _smileFade, 0);
    Laughter().Play();
}

void GameplayMultyVideoControl::PlaySmileReverse() {
    // Both reverses use the one clip from _areaData.smileReverse and differ in where they enter
    // it: frame 95 for the smile, frame 0 for laughter.
    PlayReverse(SmileReverseFrame);
}

void GameplayMultyVideoControl::PlayLaughterReverse() {
    PlayReverse(0);
}

void GameplayMultyVideoControl::PlayReverse(int frame) {
    Idle().Stop();
    Smile().Stop();
    Laughter().Stop();
    SetAlpha(SmileGroup(), _smileFade, 0);
    SetAlpha(LaughterGroup(), _laughterFade, 0);
    // Shown at once, with no fade, because the layers it takes over from are hidden in the same
    // call.
    SetAlpha(ReverseGroup(), _reverseFade, 1);
    Reverse().PlayWithSetup(ReverseSpeed, frame);
}

}  // namespace game
