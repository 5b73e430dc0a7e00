#pragma once

#include <string>

#include "game/UI/BackKey.h"

namespace engine {
class GameObject;
class AudioSource;
class Scene;
class StreamingPlayer;
class ViewManager;
}  // namespace engine

namespace game {

class ChapterPanel;
class CollectionMediator;
class ChapterView;
class EpisodePanel;
class LevelProgress;
class LobbySettingsPanel;
class MainMenuPanel;
class MediaControl;
class VideoPlayerScreen;
struct LobbyLayout;

// The lobby scene's builder, split by view. Each part adds its view to the canvas and records the
// objects the installers and the back key need.
namespace LobbyScene {

struct Parts {
    const LobbyLayout* layout = nullptr;
    engine::ViewManager* views = nullptr;
    MainMenuPanel* menuPanel = nullptr;
    ChapterPanel* chapterPanel = nullptr;
    ChapterView* chapterView = nullptr;
    LevelProgress* strip = nullptr;
    LobbySettingsPanel* settingsPanel = nullptr;
    EpisodePanel* episodePanel = nullptr;
    MediaControl* lobbyMedia = nullptr;
    VideoPlayerScreen* mediaScreen = nullptr;
    engine::StreamingPlayer* lobbyPlayer = nullptr;
    engine::AudioSource* swipeSound = nullptr;
    BackKey* backKey = nullptr;
    CollectionMediator* collectionMediator = nullptr;
};

// The view a script and the back key know: a full-canvas child of the canvas in the "Lobby" category.
engine::GameObject& View(engine::GameObject& canvas, const std::string& name);

void BuildMainMenu(engine::GameObject& canvas, Parts& parts);
void BuildChapter(engine::GameObject& canvas, Parts& parts);
void BuildSettings(engine::GameObject& canvas, Parts& parts);
void BuildEpisode(engine::GameObject& canvas, Parts& parts);
void BuildCollection(engine::GameObject& canvas, Parts& parts);
void BuildPopups(engine::GameObject& canvas, Parts& parts);
void BuildMediaViewer(engine::GameObject& canvas, Parts& parts);

// Reads content/lobby/lobby.json and lays the whole scene out; throws naming the file at fault.
void Build(engine::Scene& scene);

}  // namespace LobbyScene

}  // namespace game
