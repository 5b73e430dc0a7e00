#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/feedback/Feedback.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/views/Popup.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/Kernel/Services/SaveLoad/ProgressProcessor.h"
#include "tests/engine/media/MediaFixture.h"
#include "tests/game/support/RecordingStates.h"

namespace engine {
class CanvasGroup;
class Image;
class SceneContext;
class StreamingPlayer;
class Text;
}  // namespace engine

namespace game {
class AudioService;
class DragMiniGame;
class Game;
class GameplayProgressBar;
class GameplayUiMediator;
class GameplayVideoControl;
class InGameMediaControl;
class MediaControl;
class PopupWinGame;
class SimpleTapGameplay;
class TapGameplayInstaller;
class TapGameplayPanel;
class VibrationSetter;
class VideoPlayerScreen;
}  // namespace game

namespace gameplay_test {

using game::test::RecordingStates;

// A button with its picture, under `parent`.
engine::Button& MakeButton(engine::GameObject& parent, const std::string& name);

// Saves as the real service does (every writer writes first) and counts.
class CountingSaves : public game::ISaveLoadService {
public:
    CountingSaves(game::IProgressProcessor& processor, std::shared_ptr<game::PlayerProgress>& progress)
        : _processor(processor), _progress(progress) {}
    void SaveProgress() override;
    std::shared_ptr<game::PlayerProgress> LoadProgress() override { return nullptr; }
    int count = 0;

private:
    game::IProgressProcessor& _processor;
    std::shared_ptr<game::PlayerProgress>& _progress;
};

class RecordingLoadingScreen : public game::ILoadingScreen {
public:
    void Show(bool) override {}
    void Hide(bool instantly) override { hides.push_back(instantly); }
    void ShowFailure(const std::string&) override {}
    std::vector<bool> hides;
};

// An effect that records where and how hard it was played.
class RecordingFeedback : public engine::Feedback {
public:
    std::string_view Kind() const override { return "recording"; }
    void Play(engine::FeedbackPlayer&, engine::Vec2 position, float intensity) override {
        plays.push_back({position, intensity});
    }
    struct Played {
        engine::Vec2 position;
        float intensity;
    };
    std::vector<Played> plays;
};

// The tap scene as a scene builder lays it out: project services in the project context; in the scene a
// canvas with a view manager, the idle, smile and face players with their groups, the bar with its
// marker, borders and text, the tap area, the drag handle (inactive), the panel with its cover, the
// media viewer, the win popup with its entry template and table, and a scene context running
// TapGameplayInstaller. Episode 1, chapter 1, area 1 is being played (PLAYED_ID_EPISODE 1,1,1).
class GameplayTest : public engine::test::MediaTest {
protected:
    GameplayTest();
    ~GameplayTest() override;

    // Runs the scene context, as the scene load does, then informs the readers as PrepareTap does.
    void StartScene();
    void InformReaders();
    void SetPlayedId(const std::string& value);
    // Game seconds at 30 frames a second.
    void Wait(float seconds);
    game::GirlAreaVideoData& Area();
    game::ChapterCollections& Rewards();

    // Project scene.
    game::AudioService* audio = nullptr;
    engine::AudioSource* sfx = nullptr;
    RecordingStates states;
    game::StateMachine<game::GameState> fsm{states};
    game::Game* gameEntry = nullptr;
    game::ProgressProcessor processor;
    std::shared_ptr<game::PlayerProgress> progress;
    CountingSaves saves{processor, progress};
    RecordingLoadingScreen loading;

    // Tap scene.
    engine::ViewManager* views = nullptr;
    engine::StreamingPlayer* mainPlayer = nullptr;
    engine::StreamingPlayer* secondaryPlayer = nullptr;
    engine::StreamingPlayer* facePlayer = nullptr;
    engine::CanvasGroup* secondaryGroup = nullptr;
    engine::CanvasGroup* faceGroup = nullptr;
    game::InGameMediaControl* inGameMedia = nullptr;
    game::GameplayVideoControl* videoControl = nullptr;
    game::GameplayProgressBar* bar = nullptr;
    engine::Image* barImage = nullptr;
    engine::Image* faceBorder = nullptr;
    engine::Image* artBorder = nullptr;
    engine::Text* startText = nullptr;
    engine::GameObject* marker = nullptr;
    engine::CanvasGroup* markerGroup = nullptr;
    game::SimpleTapGameplay* tapGame = nullptr;
    engine::FeedbackPlayer* particles = nullptr;
    engine::FeedbackPlayer* vibration = nullptr;
    RecordingFeedback* particleEffect = nullptr;
    RecordingFeedback* vibrationEffect = nullptr;
    game::VibrationSetter* vibrationSetter = nullptr;
    game::DragMiniGame* handle = nullptr;
    game::TapGameplayPanel* panel = nullptr;
    engine::Button* btnSettings = nullptr;
    engine::Button* btnTapToPlay = nullptr;
    engine::GameObject* cover = nullptr;
    engine::StreamingPlayer* viewerPlayer = nullptr;
    game::MediaControl* viewerMedia = nullptr;
    game::VideoPlayerScreen* mediaScreen = nullptr;
    engine::Popup* winPopup = nullptr;
    game::PopupWinGame* winList = nullptr;
    engine::GameObject* winContainer = nullptr;
    game::GameplayUiMediator* mediator = nullptr;
    engine::Image* pointerIcon = nullptr;
    engine::SceneContext* context = nullptr;
    game::TapGameplayInstaller* installer = nullptr;
};

}  // namespace gameplay_test
