#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/views/CircularScrollList.h"
#include "engine/views/Popup.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/Kernel/Services/SaveLoad/ProgressProcessor.h"
#include "tests/engine/media/MediaFixture.h"
#include "tests/game/support/RecordingStates.h"
#include "tests/support/TempFolder.h"

namespace engine {
class Image;
class StreamingPlayer;
class Text;
class SceneContext;
}  // namespace engine

namespace game {
class AudioService;
class ChapterPanel;
class ChapterView;
class EpisodeListBank;
class EpisodePanel;
class EpisodeSelectorView;
class Game;
class LevelProgress;
class LobbyInstaller;
class LobbySettingsPanel;
class MainMenuInstaller;
class MainMenuMediator;
class MainMenuPanel;
class MediaControl;
class VideoPlayerScreen;
struct EpisodeItemModel;
}  // namespace game

namespace lobby_test {

using game::test::RecordingStates;

// Saves as the real service does (every writer writes first) and counts, keeping what lastGameInfo held.
class CountingSaves : public game::ISaveLoadService {
public:
    CountingSaves(game::IProgressProcessor& processor, std::shared_ptr<game::PlayerProgress>& progress)
        : _processor(processor), _progress(progress) {}
    void SaveProgress() override;
    std::shared_ptr<game::PlayerProgress> LoadProgress() override { return nullptr; }

    std::vector<game::LastGameInfo> saved;

private:
    game::IProgressProcessor& _processor;
    std::shared_ptr<game::PlayerProgress>& _progress;
};

// The lobby as its scene builder lays it out: project services (audio, Game with a recording state
// machine, progress registry, a counting save service) in the project context, and in the scene a
// canvas with a view manager, the five views, the two popups, the lobby's streaming player and media
// viewer, and a scene context running LobbyInstaller and MainMenuInstaller. Nothing runs until Start().
class LobbyTest : public engine::test::MediaTest {
protected:
    LobbyTest();
    ~LobbyTest() override;

    // Episodes 1..count of `chapters` chapters with `points` points each; every chapter's background
    // is long.mp4. Selected: lastGameInfo's episode (1).
    void MakeProgress(int count, int chapters, int points);
    // Runs the scene context, as the scene load does, then what the MainMenu state does once loaded.
    void StartAsMainMenu();
    // ... or what the Chapter state does.
    void StartAsChapter();
    void InformReaders();
    // Lets animated view changes finish.
    void Settle(float seconds = 0.5f);
    engine::Popup* PopupNamed(const std::string& name) const;
    // Waits until the popup has appeared and is past its press guard, then presses its first button.
    void PressWhenItTakesPresses(engine::Popup& popup);
    bool Visible(const std::string& view);
    std::vector<std::string> PointNames() const;

    std::vector<game::EpisodeItemModel> Items() const;

    // Project scene.
    game::AudioService* audio = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;  // the sound table's effects play here
    RecordingStates states;
    game::StateMachine<game::GameState> fsm{states};
    game::Game* gameEntry = nullptr;
    game::ProgressProcessor processor;
    std::shared_ptr<game::PlayerProgress> progress;
    CountingSaves saves{processor, progress};

    // Lobby scene.
    engine::ViewManager* views = nullptr;
    game::MainMenuMediator* mediator = nullptr;
    game::MainMenuPanel* menuPanel = nullptr;
    game::EpisodeSelectorView* selector = nullptr;
    engine::CircularScrollList* list = nullptr;
    game::EpisodeListBank* bank = nullptr;
    engine::AudioSource* carouselSound = nullptr;
    engine::GameObject* boxes = nullptr;
    engine::Text* titleInfo = nullptr;
    engine::Text* title = nullptr;
    engine::Button* btnEpisode = nullptr;
    engine::Button* btnSettings = nullptr;
    engine::Text* menuProgress = nullptr;
    engine::Image* menuProgressFill = nullptr;
    game::ChapterPanel* chapterPanel = nullptr;
    engine::Text* chapterTitle = nullptr;
    engine::Text* chapterHint = nullptr;
    game::ChapterView* chapterView = nullptr;
    engine::GameObject* pointContainer = nullptr;
    engine::CanvasGroup* cover = nullptr;
    engine::Button* btnChapterBack = nullptr;
    engine::Button* btnChapterSettings = nullptr;
    game::LevelProgress* strip = nullptr;
    engine::GameObject* stripContainer = nullptr;
    game::LobbySettingsPanel* settingsPanel = nullptr;
    engine::Slider* sliderMusic = nullptr;
    engine::Slider* sliderSfx = nullptr;
    engine::Text* musicCaption = nullptr;
    engine::Text* sfxCaption = nullptr;
    engine::Button* settingsBack = nullptr;
    engine::AudioSource* swipeSound = nullptr;
    game::EpisodePanel* episodePanel = nullptr;
    engine::Button* episodeBack = nullptr;
    engine::Button* episodeChapter = nullptr;
    engine::Button* episodeSettings = nullptr;
    engine::StreamingPlayer* lobbyPlayer = nullptr;
    game::MediaControl* lobbyMedia = nullptr;
    game::VideoPlayerScreen* mediaScreen = nullptr;
    engine::StreamingPlayer* viewerPlayer = nullptr;
    engine::SceneContext* context = nullptr;
    game::LobbyInstaller* lobbyInstaller = nullptr;
    game::MainMenuInstaller* mainMenuInstaller = nullptr;
};

}  // namespace lobby_test
