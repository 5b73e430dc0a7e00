#include "game/Scenes/GameScenes.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "game/Kernel/MainSettings.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/LoadingScreen/LoadingErrorText.h"
#include "game/UI/LoadingScreen/SimpleLoadingScreen.h"

namespace game {

namespace {

using SceneKit::CanvasRoot;
using SceneKit::Label;

engine::GameObject& BuildLoadingScreen(engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject& root =
        parent ? parent->CreateChild("LoadingScreen") : scene.CreateObject("LoadingScreen");
    root.Rect().StretchToParent();
    if (!parent) root.AddComponent<engine::Canvas>().sortingOrder = 1000;
    root.AddComponent<engine::Image>().color = engine::Color::Hex(0x0e0a14);
    root.AddComponent<engine::CanvasGroup>();  // blocks input while the overlay is up
    Label(root, "Title", "Reelplay", {0, 820, 1080, 160}, 110, true);
    engine::Text& error = Label(root, "Error", "", {80, 1100, 920, 600}, 34);
    error.color = SceneKit::kAccent;
    root.AddComponent<LoadingErrorText>().label = &error;
    root.AddComponent<SimpleLoadingScreen>();
    return root;
}

// A view of the lobby: a panel with a title that later work fills with its real content.
engine::GameObject& LobbyView(engine::GameObject& canvas, const std::string& name, const std::string& title) {
    engine::GameObject& view = SceneKit::Fill(canvas, name);
    view.AddComponent<engine::Image>().color = SceneKit::kBackground;
    view.AddComponent<engine::UiView>("Lobby", name, false);
    Label(view, "Title", title, {0, 120, 1080, 140}, 72, true);
    return view;
}

void BuildInitial(engine::Scene& scene) {
    engine::GameObject& root = CanvasRoot(scene, "Canvas", SceneKit::kBackground);
    Label(root, "Title", "Reelplay", {0, 820, 1080, 160}, 110, true);
}

void BuildLobby(engine::Scene& scene) {
    engine::GameObject& canvas = CanvasRoot(scene, "Canvas", SceneKit::kBackground);
    canvas.AddComponent<engine::ViewManager>();
    LobbyView(canvas, "MainMenu", "Episodes");
    LobbyView(canvas, "Episode", "Episode");
    LobbyView(canvas, "Chapter", "Chapter");
    LobbyView(canvas, "Collection", "Gallery");
    LobbyView(canvas, "Settings", "Settings");
}

void BuildGameplay(engine::Scene& scene, const std::string& title) {
    engine::GameObject& canvas = CanvasRoot(scene, "Canvas", engine::Color::Hex(0x120d1a));
    canvas.AddComponent<engine::ViewManager>();
    Label(canvas, "Title", title, {0, 120, 1080, 140}, 64, true);
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine, const MainSettings& settings) {
    auto& scenes = engine.Scenes();
    scenes.Register(kStartSceneName, BuildInitial);
    scenes.Register(settings.lobbySceneName, BuildLobby);
    std::vector<std::string> build{kStartSceneName, settings.lobbySceneName};
    for (const std::string& name :
         {std::string(kGestureSceneName), std::string(kGestureSplitVideoSceneName), settings.gameSceneName}) {
        if (scenes.IsRegistered(name)) continue;
        scenes.Register(name, [name](engine::Scene& scene) { BuildGameplay(scene, name); });
        build.push_back(name);
    }
    scenes.SetBuildList(build);
    engine.GetResources().Register(kLoadingScreenResource,
                                   engine::Template<engine::GameObject>("LoadingScreen", BuildLoadingScreen));
}

}  // namespace game
