#pragma once

#include "tests/game/gameplay/GameplayFixture.h"

namespace engine {
class ClipPlayer;
class GestureDetector;
struct GestureResult;
}  // namespace engine

namespace game {
class GameplayMultyVideoControl;
class GestureGameplay;
class GestureGameplayInstaller;
class GestureGameplayPanel;
class GestureSplitVideoGameplay;
class GestureSplitVideoGameplayInstaller;
class VideoControl;
class VideoControlPanel;
}  // namespace game

namespace gameplay_test {

// The pieces both gesture scenes add to the tap fixture's scene (whose bar, mediator and viewer they
// share; the tap installer is never run): the score label, the drawing surface and the gesture panel
// with its cover and settings button.
class GestureSceneTest : public GameplayTest {
protected:
    GestureSceneTest();

    // A drawing of two points on the surface, left shown until something clears it.
    void DrawSomething();
    std::string Label() const;
    float BarValue() const;

    engine::Text* label = nullptr;
    engine::GestureDetector* detector = nullptr;
    game::GestureGameplayPanel* gesturePanel = nullptr;
    engine::Button* gestureSettings = nullptr;
    engine::GameObject* gestureCover = nullptr;
};

// "Gameplay Gesture": the tap fixture's video direction, a clip player with its panel, the game and
// GestureGameplayInstaller.
class GestureTest : public GestureSceneTest {
protected:
    GestureTest();

    engine::ClipPlayer* clipPlayer = nullptr;
    game::VideoControl* clip = nullptr;
    game::VideoControlPanel* clipPanel = nullptr;
    engine::CanvasGroup* clipPanelGroup = nullptr;
    engine::Button* btnPause = nullptr;
    engine::Button* btnStop = nullptr;
    engine::Text* pauseCaption = nullptr;
    game::GestureGameplay* game = nullptr;
    engine::SceneContext* gestureContext = nullptr;
    game::GestureGameplayInstaller* gestureInstaller = nullptr;
};

// The four clip layers of "Gameplay Gesture SplitVideo" (idle long.mp4, smile grey.mp4, laughter
// tone.mp4, reverse long.mp4), their control, the game and GestureSplitVideoGameplayInstaller. The
// tap fixture's video direction stands in as the mediator's.
class SplitVideoTest : public GestureSceneTest {
protected:
    SplitVideoTest();

    // Runs the scene context and informs the readers, then steps until every layer is prepared.
    void StartSplitScene();

    engine::ClipPlayer* idlePlayer = nullptr;
    engine::ClipPlayer* smilePlayer = nullptr;
    engine::ClipPlayer* laughterPlayer = nullptr;
    engine::ClipPlayer* reversePlayer = nullptr;
    engine::CanvasGroup* smileGroup = nullptr;
    engine::CanvasGroup* laughterGroup = nullptr;
    engine::CanvasGroup* reverseGroup = nullptr;
    game::GameplayMultyVideoControl* layers = nullptr;
    game::GestureSplitVideoGameplay* game = nullptr;
    engine::SceneContext* splitContext = nullptr;
    game::GestureSplitVideoGameplayInstaller* splitInstaller = nullptr;
};

// A recognised drawing of `id` with `score`.
engine::GestureResult Accepted(const std::string& id, float score = 0.9f);

}  // namespace gameplay_test
