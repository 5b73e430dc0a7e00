/*
 * Builds by hand the scenes the gesture tests run in. Base constructors run first, so the tap
 * fixture's canvas, bar, mediator and streaming video control already exist when GestureSceneTest
 * adds the score label, the drawing surface and the panel. A derived constructor then adds its
 * clip players, its game and a scene context with an installer. The constructors only create
 * objects and fill in references; the installer does its work when StartScene runs the inherited
 * `context`, so a test can still change a reference or a setting in between.
 */
#include "tests/game/gameplay/GestureFixture.h"

#include "engine/context/Context.h"
#include "engine/media/ClipPlayer.h"
#include "engine/stroke/GestureDetector.h"
#include "engine/stroke/GestureResult.h"
#include "engine/stroke/StrokeSurface.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Gameplay/Installers/GestureGameplayInstaller.h"
#include "game/Gameplay/Installers/GestureSplitVideoGameplayInstaller.h"
#include "game/Gameplay/MiniGame/Gesture/GestureGameplay.h"
#include "game/Gameplay/MiniGame/GestureSplitVideo/GestureSplitVideoGameplay.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayMultyVideoControl.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "game/Gameplay/Video/VideoControl.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "game/UI/Mediators/GameplayUiMediator.h"
#include "game/UI/Panels/GestureGameplayPanel.h"
#include "game/UI/Panels/VideoControlPanel.h"

namespace gameplay_test {

using engine::GameObject;

// Id and score are taken as given, without a range check, so a test can pass a score of 0. The
// default of 0.9 in the header shows as "90%" in the label.
engine::GestureResult Accepted(const std::string& id, float score) {
    return engine::GestureResult{id, score};
}

// Hangs its objects under the view manager's own object, so the tap fixture must have set `views`
// before this runs. The derived fixtures hand the label and the detector to their own game.
GestureSceneTest::GestureSceneTest() {
    GameObject& canvas = views->gameObject();
    label = &canvas.CreateChild("GestureScore").AddComponent<engine::Text>();
    GameObject& drawArea = canvas.CreateChild("DrawArea");
    drawArea.Rect().StretchToParent();
    detector = &drawArea.AddComponent<engine::GestureDetector>();

    GameObject& panelObject = canvas.CreateChild("GesturePanel");
    gesturePanel = &panelObject.AddComponent<game::GestureGameplayPanel>();
    // The chained assignment gives the panel and the fixture the same button, so a press made by a
    // test is one the panel can hear.
    gesturePanel->_btnSettings = gestureSettings = &MakeButton(panelObject, "BtnGameplaySettings");
    gestureCover = &panelObject.CreateChild("Cover");
    gesturePanel->_tapToPlayContainer = gestureCover;
}

// Hands the pointer events straight to the stroke surface in the order of a real gesture: press,
// drag, release. The two points are (100, 100) and (200, 150).
void GestureSceneTest::DrawSomething() {
    engine::StrokeSurface& strokes = detector->Surface();
    engine::PointerEventData data;
    // The press position is set here once and stays at (100, 100) while the later events move
    // `position` on.
    data.position = data.pressPosition = {100, 100};
    strokes.OnPointerDown(data);
    data.position = {200, 150};
    strokes.OnDrag(data);
    strokes.OnPointerUp(data);
}

std::string GestureSceneTest::Label() const {
    return label->text;
}

float GestureSceneTest::BarValue() const {
    return bar->Value();
}

GestureTest::GestureTest() {
    GameObject& canvas = views->gameObject();
    GameObject& clipObject = canvas.CreateChild("Clip");
    clipPlayer = &clipObject.AddComponent<engine::ClipPlayer>();
    clipPlayer->SetTargetSurface(surface);
    clip = &clipObject.AddComponent<game::VideoControl>();
    GameObject& panelObject = canvas.CreateChild("ClipPanel");
    clipPanelGroup = &panelObject.AddComponent<engine::CanvasGroup>();
    clipPanel = &panelObject.AddComponent<game::VideoControlPanel>();
    clipPanel->_canvasGroup = clipPanelGroup;
    clipPanel->_btnPause = btnPause = &MakeButton(panelObject, "BtnVideoPause");
    clipPanel->_btnStop = btnStop = &MakeButton(panelObject, "BtnVideoStop");
    clipPanel->_pauseLabel = pauseCaption =
        &btnPause->gameObject().CreateChild("Caption").AddComponent<engine::Text>();

    game = &canvas.CreateChild("GestureGameplay").AddComponent<game::GestureGameplay>();
    game->_lblScore = label;
    game->_gameplayProgressBar = bar;
    game->_drawDetector = detector;
    // Through this listener a result raised on the detector reaches the game, which is how the
    // tests play without having a drawing recognised.
    detector->Recognized().Add(game, &game::GestureGameplay::OnRecognize);

    GameObject& contextObject = scene->CreateObject("GestureContext");
    gestureContext = &contextObject.AddComponent<engine::SceneContext>(engine);
    gestureInstaller = &contextObject.AddComponent<game::GestureGameplayInstaller>();
    gestureInstaller->_gestureGameplayPanel = gesturePanel;
    gestureInstaller->gameplayUiMediator = mediator;
    // Two different controls go in under similar names: `_videoControl` is the one beside the clip
    // player, `_gameplayVideoControl` the tap fixture's streaming one.
    gestureInstaller->_videoControl = clip;
    gestureInstaller->_gameplayVideoControl = videoControl;
    gestureInstaller->_gestureGameplay = game;
    gestureInstaller->_inGameMediaControl = inGameMedia;
    gestureInstaller->_mediaScreen = mediaScreen;
    gestureInstaller->_videoControlPanel = clipPanel;
    gestureContext->AddInstaller(*gestureInstaller);
    context = gestureContext;  // StartScene runs this scene's context
}

SplitVideoTest::SplitVideoTest() {
    GameObject& canvas = views->gameObject();
    GameObject& layerRoot = canvas.CreateChild("Layers");
    // Makes one layer: an object holding a clip player and its control, plus a canvas group when
    // the caller passes somewhere to store it. All the layers draw to the same surface.
    auto layer = [&](const std::string& name, engine::CanvasGroup** group) -> game::VideoControl& {
        GameObject& object = layerRoot.CreateChild(name);
        if (group) *group = &object.AddComponent<engine::CanvasGroup>();
        auto& player = object.AddComponent<engine::ClipPlayer>();
        player.SetTargetSurface(surface);
        return object.AddComponent<game::VideoControl>();
    };
    // The idle layer gets no group, and the layer control below has no field for one; the three
    // others each get theirs.
    game::VideoControl& idle = layer("Idle", nullptr);
    game::VideoControl& smile = layer("Smile", &smileGroup);
    game::VideoControl& laughter = layer("Laughter", &laughterGroup);
    game::VideoControl& reverse = layer("Reverse", &reverseGroup);
    // The helper returns only the control, so each player is fetched from the object the two
    // share.
    idlePlayer = idle.gameObject().GetComponent<engine::ClipPlayer>();
    smilePlayer = smile.gameObject().GetComponent<engine::ClipPlayer>();
    laughterPlayer = laughter.gameObject().GetComponent<engine::ClipPlayer>();
    reversePlayer = reverse.gameObject().GetComponent<engine::ClipPlayer>();
    layers = &layerRoot.AddComponent<game::GameplayMultyVideoControl>();
    // The order of the names matters, since they are assigned by position. Idle and reverse both
    // use long.mp4, so a test can't tell those two layers apart by file name; tone.mp4 belongs to
    // laughter alone.
    layers->_areaData = {"long.mp4", "grey.mp4", "long.mp4", "tone.mp4", "grey.mp4"};
    layers->_videoControlIdle = &idle;
    layers->_videoControlSmile = &smile;
    layers->_videoControlLaughter = &laughter;
    layers->_videoControlReverse = &reverse;
    layers->_canvasGroupSmile = smileGroup;
    layers->_canvasGroupLaugter = laughterGroup;
    layers->_canvasGroupReverse = reverseGroup;

    game = &canvas.CreateChild("GestureSplitVideoGameplay").AddComponent<game::GestureSplitVideoGameplay>();
    game->_lblScore = label;
    game->_gameplayProgressBar = bar;
    game->_drawDetector = detector;
    detector->Recognized().Add(game, &game::GestureSplitVideoGameplay::OnRecognize);

    GameObject& contextObject = scene->CreateObject("SplitContext");
    splitContext = &contextObject.AddComponent<engine::SceneContext>(engine);
    splitInstaller = &contextObject.AddComponent<game::GestureSplitVideoGameplayInstaller>();
    splitInstaller->_gestureGameplayPanel = gesturePanel;
    splitInstaller->gameplayUiMediator = mediator;
    // Here `_gameplayVideoControl` takes the layered control, and the streaming one goes into
    // `_mediatorVideoControl`, unlike in GestureTest.
    splitInstaller->_gameplayVideoControl = layers;
    splitInstaller->_gestureGameplay = game;
    splitInstaller->_mediatorVideoControl = videoControl;
    splitInstaller->_inGameMediaControl = inGameMedia;
    splitInstaller->_mediaScreen = mediaScreen;
    splitContext->AddInstaller(*splitInstaller);
    // Replaces the tap fixture's context, so StartScene runs this installer and not the tap one.
    context = splitContext;
}

void SplitVideoTest::StartSplitScene() {
    StartScene();
    // The first recorded hide of the loading screen is the sign that the layers are ready. The
    // limit of 60 frames keeps a scene that never hides it from looping forever; reaching the
    // limit raises no failure here, so a test sees it only through its own checks.
    for (int i = 0; i < 60 && loading.hides.empty(); ++i) Step();
    Steps(3);
}

}  // namespace gameplay_test
