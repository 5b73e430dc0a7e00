/*
 * Gives the engine its scenes by name and the loading overlay by resource path. Two builders are
 * written here, the start scene and the overlay, and they share one picture and title; the other
 * scenes bring their own builders. GameLauncher::Start has to run the registration before it loads
 * the start scene, which it asks for by name.
 */
#include "game/Scenes/GameScenes.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "game/Common/Animation/ScaleRectTransform.h"
#include "game/DataStorage/DataClearing.h"
#include "game/Scenes/GameplayScene.h"
#include "game/Scenes/GestureScene.h"
#include "game/Scenes/LobbyScene.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/LoadingScreen/SimpleLoadingScreen.h"

namespace game {

namespace {

using SceneKit::CanvasRoot;
using SceneKit::Label;

constexpr const char* kLoadingPicture = "pictures/ui/loading.png";

// Under a parent the overlay relies on the canvas above it; without one it becomes a scene object
// with its own canvas at order 1000, below the 2100 that ContentReloader passes for its problem
// list.
engine::GameObject& BuildLoadingScreen(engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject& root =
        parent ? parent->CreateChild("LoadingScreen") : scene.CreateObject("LoadingScreen");
    root.Rect().StretchToParent();
    if (!parent) root.AddComponent<engine::Canvas>().sortingOrder = 1000;
    root.AddComponent<engine::Image>().color = engine::Color::Hex(0x0e0a14);
    root.AddComponent<engine::CanvasGroup>();  // blocks input while the overlay is up
    // The characters' cards over the night backdrop, the title above them and a beating heart below.
    SceneKit::Fill(root, "Art").AddComponent<engine::Image>().sprite = kLoadingPicture;
    Label(root, "Title", "Reelplay", {0, 200, 1080, 160}, 120, true);
    engine::Image& heart =
        SceneKit::Picture(root, "Heart", "pictures/ui/particle-heart.png", {480, 1540, 120, 120});
    heart.color = SceneKit::kAccentLight;
    auto& beat = heart.gameObject().AddComponent<ScaleRectTransform>();
    // A scale of 1.15 takes the 120-unit heart to 138 units at its largest; the third component
    // stays 1 because the picture is flat.
    beat._maxSize = {1.15f, 1.15f, 1};
    beat._duration = 0.45f;
    // Empty at first, so an ordinary load shows no message. The label sits under the same root as
    // the SimpleLoadingScreen that keeps a pointer to it.
    engine::Text& error = Label(root, "Error", "", {80, 1100, 920, 600}, 34);
    error.color = SceneKit::kAccent;
    root.AddComponent<SimpleLoadingScreen>()._errorText = &error;
    return root;
}

void BuildInitial(engine::Scene& scene) {
    engine::GameObject& root = CanvasRoot(scene, "Canvas", SceneKit::kBackground);
    // The loading screen's picture, so the first moments look as every load does.
    SceneKit::Fill(root, "Art").AddComponent<engine::Image>().sprite = kLoadingPicture;
    Label(root, "Title", "Reelplay", {0, 200, 1080, 160}, 120, true);
    // Here, so that the one-time wipe comes before the progress is loaded (and saved again).
    root.CreateChild("DataClearing").AddComponent<DataClearing>();
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.Register(kStartSceneName, BuildInitial);
    scenes.Register(kLobbySceneName, LobbyScene::Build);
    scenes.Register(kTapSceneName, GameplayScene::Build);
    scenes.Register(kGestureSceneName, GestureScene::Build);
    scenes.Register(kGestureSplitVideoSceneName, GestureScene::BuildSplitVideo);
    // The names are copied into owned strings in the array's order, which gives Initial index 0,
    // Lobby 1 and the gameplay scenes 2 to 4.
    scenes.SetBuildList(std::vector<std::string>(kGameSceneNames.begin(), kGameSceneNames.end()));
    engine.GetResources().Register(kLoadingScreenResource,
                                   engine::Template<engine::GameObject>("LoadingScreen", BuildLoadingScreen));
}

}  // namespace game
