#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Link.h"
#include "game/DataStorage/Episode/GirlAreaVideoData.h"
#include "game/Kernel/Services/SaveLoad/IReadPlayerProgress.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class ILoadingScreen;
class IProgressProcessor;
class InGameMediaControl;
class VideoPlayerScreen;
struct ChapterCollections;

// Directs the gameplay scene's videos for the area being played: the idle loop, the smile drawn over
// it, the face close-up, and the area's final video on the media viewer. Every picture fade lasts
// FadeSeconds.
class GameplayVideoControl : public engine::Component,
                             public engine::IInitializable,
                             public IReadPlayerProgress {
public:
    static constexpr float FadeSeconds = 0.15f;

    // Authored.
    engine::Link<engine::CanvasGroup> _secondaryDisplay;
    engine::Link<engine::CanvasGroup> _faceDisplay;

    void Construct(InGameMediaControl& inGameMediaControl, ILoadingScreen& loadingScreen,
                   IProgressProcessor& progressProcessor, VideoPlayerScreen& playerScreen);
    void Initialize() override;
    void ReadProgress(PlayerProgress& progress) override;

    void PlayIdle();
    void PlaySmile();
    void ShowFace();
    // The face player keeps running, so the next ShowFace goes on from where it is.
    void HideFace();
    // The clips of the scene are done with (the final video follows): closed, with their decoders.
    void CloseClips();
    // `collection` may be null. An area without a final video, or one whose file is missing, is logged
    // and runs onComplete at once, so a won area is still recorded.
    void ShowFinalVideoScreen(const ChapterCollections* collection, std::function<void()> onComplete);
    void HideScreen();

    const GirlAreaVideoData& AreaVideoData() const { return _girlAreaVideoData; }

private:
    engine::CanvasGroup& Secondary() const;
    engine::CanvasGroup& Face() const;
    void Fade(engine::CanvasGroup& group, engine::Tween& tween, float alpha);

    ILoadingScreen* _loadingScreen = nullptr;
    IProgressProcessor* _progressProcessor = nullptr;
    GirlAreaVideoData _girlAreaVideoData;
    InGameMediaControl* _inGameMediaControl = nullptr;
    VideoPlayerScreen* _playerScreen = nullptr;
    engine::Tween _secondaryFade;
    engine::Tween _faceFade;
};

}  // namespace game
