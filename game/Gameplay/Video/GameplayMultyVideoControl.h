#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Link.h"
#include "game/Gameplay/Video/Model/VideoAreaData.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class ILoadingScreen;
class VideoControl;

// Directs the split-video scene's four stacked clip layers: idle at the bottom (always drawn), then
// smile, laughter and reverse, each seen when its group's alpha is 1. Fades last FadeSeconds; an
// alpha set at once also ends a fade of that group still running.
class GameplayMultyVideoControl : public engine::Component, public engine::IInitializable {
public:
    static constexpr float FadeSeconds = 0.15f;
    // The reverse layer plays at double speed, from this frame for the smile.
    static constexpr float ReverseSpeed = 2;
    static constexpr int SmileReverseFrame = 95;

    // Authored.
    VideoAreaData _areaData;
    engine::Link<VideoControl> _videoControlIdle;
    engine::Link<VideoControl> _videoControlSmile;
    engine::Link<VideoControl> _videoControlLaughter;
    engine::Link<VideoControl> _videoControlReverse;
    engine::Link<engine::CanvasGroup> _canvasGroupSmile;
    engine::Link<engine::CanvasGroup> _canvasGroupReverse;
    engine::Link<engine::CanvasGroup> _canvasGroupLaugter;

    void Construct(ILoadingScreen& loadingScreen);
    // Throws std::runtime_error naming the control when a reference is missing. The loading screen
    // hides once the idle layer is prepared, and never if it is not.
    void Initialize() override;

    void PlayIdle();
    void PlaySmile(bool fade);
    void PlayLaughter(bool fade);
    void PlaySmileReverse();
    void PlayLaughterReverse();

private:
    VideoControl& Idle() const;
    VideoControl& Smile() const;
    VideoControl& Laughter() const;
    VideoControl& Reverse() const;
    engine::CanvasGroup& SmileGroup() const;
    engine::CanvasGroup& ReverseGroup() const;
    engine::CanvasGroup& LaughterGroup() const;
    void SetAlpha(engine::CanvasGroup& group, engine::Tween& tween, float alpha);
    void ShowAlpha(engine::CanvasGroup& group, engine::Tween& tween, bool fade);
    void PlayReverse(int frame);
    // Prepares the layer; once prepared it plays, and unless it is to keep playing, stops again.
    void Prepare(VideoControl& layer, const std::string& path, bool keepPlaying);

    ILoadingScreen* _loadingScreen = nullptr;
    engine::Tween _smileFade;
    engine::Tween _reverseFade;
    engine::Tween _laughterFade;
};

}  // namespace game
