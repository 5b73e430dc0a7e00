/*
 * Pairs picture fades with clip playback for one gameplay area. ReadProgress stores the area's
 * video data, opens its clips through InGameMediaControl and hides the loading screen; PlayIdle,
 * PlaySmile and ShowFace then each start a fade and a playback change together. Construct comes
 * first, since these methods use its pointers unchecked. ShowFinalVideoScreen turns to the
 * separate viewer, using the data stored by ReadProgress.
 */
#include "game/Gameplay/Video/GameplayVideoControl.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/media/MediaSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"

namespace game {

void GameplayVideoControl::Construct(InGameMediaControl& inGameMediaControl, ILoadingScreen& loadingScreen,
                                     IProgressProcessor& progressProcessor, VideoPlayerScreen& playerScreen) {
    _inGameMediaControl = &inGameMediaControl;
    _loadingScreen = &loadingScreen;
    _progressProcessor = &progressProcessor;
    _playerScreen = &playerScreen;
}

engine::CanvasGroup& GameplayVideoControl::Secondary() const {
    return AuthoredLink(_secondaryDisplay, *this, "_secondaryDisplay");
}

engine::CanvasGroup& GameplayVideoControl::Face() const {
    return AuthoredLink(_faceDisplay, *this, "_faceDisplay");
}

void GameplayVideoControl::Fade(engine::CanvasGroup& group, engine::Tween& tween, float alpha) {
    // A fade still running would otherwise keep writing the alpha after this one ends.
    tween.Kill();
    tween = engine::TweenAlpha(group, alpha, FadeSeconds);
}

void GameplayVideoControl::Initialize() {
    _progressProcessor->Register(*this);
    Fade(Face(), _faceFade, 0);
}

void GameplayVideoControl::ReadProgress(PlayerProgress& progress) {
    _girlAreaVideoData = progress.GetVideoDataForArea();
    // A fade still running would write over the alpha set at once on the next line, so it is ended
    // first.
    _secondaryFade.Kill();
    Secondary().SetAlpha(0);
    _inGameMediaControl->SetupMain(_girlAreaVideoData.pathIdleVideo, true, true);
    // Opened without autoplay, unlike the idle loop: the smile waits, invisible at alpha 0, until
    // PlaySmile.
    _inGameMediaControl->SetupSecondary(_girlAreaVideoData.pathSmileVideo, true, false);
    _inGameMediaControl->SetupFace(_girlAreaVideoData.showFace, progress.GetEpisodeFaceVideoAsset(),
                                   progress.GetCurrentEpisode().faceVideos.Path());
    _loadingScreen->Hide(false);
}

// The smile lies over the idle picture, so fading it to 0 uncovers the loop that PlayMain takes
// back to its start.
void GameplayVideoControl::PlayIdle() {
    Fade(Secondary(), _secondaryFade, 0);
    _inGameMediaControl->PlayMain();
}

void GameplayVideoControl::PlaySmile() {
    Fade(Secondary(), _secondaryFade, 1);
    _inGameMediaControl->PlaySecondary();
}

void GameplayVideoControl::ShowFace() {
    Fade(Face(), _faceFade, 1);
    _inGameMediaControl->PlayFaceSmile();
}

void GameplayVideoControl::HideFace() {
    Fade(Face(), _faceFade, 0);
}

void GameplayVideoControl::CloseClips() {
    _inGameMediaControl->CloseAll();
}

void GameplayVideoControl::ShowFinalVideoScreen(const ChapterCollections* /*collection*/,
                                                std::function<void()> onComplete) {
    const std::string& path = _girlAreaVideoData.pathFinalVideo;
    std::string problem;
    if (path.empty()) {
        problem = "names no final video";
    } else {
        // With an error code the check returns false instead of throwing, so a path that can't be
        // examined counts as missing too.
        std::error_code error;
        const auto file = engine::MediaSystem::Of(engine()).StreamingAssetsDir() / path;
        if (!std::filesystem::is_regular_file(file, error))
            problem = "has a missing final video '" + path + "'";
    }
    if (!problem.empty()) {
        // The viewer would wait for a video that never ends and the won area would be lost.
        engine().GetLog().Error("GameplayVideoControl on '" + gameObject().Name() + "': area '" +
                                _girlAreaVideoData.name + "' (" + std::to_string(_girlAreaVideoData.id) +
                                ") " + problem + "; going on without it");
        // An empty std::function would throw when called, hence the test.
        if (onComplete) onComplete();
        return;
    }
    // The viewer gets the path as stored in the area data, not the joined one used for the check
    // above.
    _playerScreen->Show(path, std::move(onComplete));
}

void GameplayVideoControl::HideScreen() {
    _playerScreen->Hide();
}

}  // namespace game
