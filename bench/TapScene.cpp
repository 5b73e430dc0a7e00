/*
 * Brings the game to the tap scene with a script, then keeps it busy from the engine's frame-end
 * event. The constructor does the whole approach: it starts the launcher, runs the script, looks
 * up the players and subscribes OnFrameEnd. If the script fails it stops early, leaving the
 * players null and no taps coming, and Problem() passes on the script's account.
 */
#include "bench/TapScene.h"

#include <memory>
#include <optional>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/views/ViewManager.h"
#include "game/Scenes/GameLauncher.h"

namespace bench {

namespace {

// The same point as the script's last tap, so the repeated taps land where that one did.
constexpr engine::Vec2 kTapPoint{540, 1100};

// Episode 2 is one card to the right on the carousel; its chapter's fourth point is the smile area.
constexpr const char* kWayIn = R"(wait 1
drag 700 900 100 900 1
wait 1
expect-text TitleInfo Episode 2
click BtnEpisode
wait 1.5
expect-visible Lobby/Chapter
click ChapterPoint_4
wait 1
expect-state GameplayState
click BtnTapToPlay
wait 0.5
tap 540 1100
wait 0.5
)";

// The order matters: idle, smile, face. The constructor picks players out by index, and Problem()
// and Videos() pair the indices with these paths.
constexpr std::array<const char*, 3> kPlayers = {"Canvas/Videos/Main", "Canvas/Videos/Smile/Secondary",
                                                 "Canvas/Videos/FaceScreen/Face"};

// The first loaded scene with an object at the path decides the result; later scenes are not
// searched.
engine::StreamingPlayer* FindPlayer(engine::Engine& engine, const char* path) {
    for (const auto& scene : engine.Scenes().LoadedScenes())
        if (engine::GameObject* object = scene->Find(path))
            return object->GetComponent<engine::StreamingPlayer>();
    return nullptr;
}

}  // namespace

TapScene::TapScene(engine::Application& app, const std::filesystem::path& content)
    : _app(app), _launcher(std::make_unique<game::GameLauncher>(app.GetEngine(), content)) {
    engine::Engine& engine = app.GetEngine();
    _launcher->Start();
    engine::ScriptRunner runner(app.GetRuntime());
    runner.stateQuery = [this] { return _launcher->CurrentStateName(); };
    runner.viewQuery = [&engine](const std::string& category,
                                 const std::string& view) -> std::optional<bool> {
        engine::ViewManager* views = engine::ViewManager::Find(engine);
        // No value means the view does not exist, which is kept apart from false for one that is
        // there but hidden.
        if (views == nullptr || views->GetView(category, view) == nullptr) return std::nullopt;
        return views->IsVisible(category, view);
    };
    _reached = runner.Run(engine::Script::Parse(kWayIn, "the way to the tap scene"));
    if (!_reached.ok) return;
    for (std::size_t i = 0; i < kPlayers.size(); ++i) _players[i] = FindPlayer(engine, kPlayers[i]);
    // The smile pauses the idle clip and the face plays once; the scene at its most costly keeps
    // decoding all three.
    if (_players[0] && _players[0]->Control()) _players[0]->Control()->Play();
    if (_players[2]) _players[2]->SetLooping(true);
    _nextTap = engine.GetTime().time;
    engine.FrameEnded().Add(this, &TapScene::OnFrameEnd);
}

TapScene::~TapScene() {
    // The subscription holds a plain pointer to this object, so it must end here. The application
    // has to outlive the scene for this call.
    _app.GetEngine().FrameEnded().Remove(this, &TapScene::OnFrameEnd);
}

std::string TapScene::Problem() const {
    if (!_reached.ok) return _reached.Describe();
    for (std::size_t i = 0; i < kPlayers.size(); ++i) {
        const engine::StreamingPlayer* player = _players[i];
        if (player == nullptr) return std::string("no video player at ") + kPlayers[i];
        const engine::IMediaControl* control = player->Control();
        // Checked at the time of the call, so a clip that stops later is reported if Problem() is
        // asked again.
        if (control == nullptr || !control->IsPlaying())
            return std::string("the video at ") + kPlayers[i] + " ('" + player->MediaPath() +
                   "') is not playing";
    }
    return {};
}

std::array<std::string, 3> TapScene::Videos() const {
    std::array<std::string, 3> videos;
    // A player that was not found leaves its place empty, so the others keep their positions.
    for (std::size_t i = 0; i < _players.size(); ++i)
        if (_players[i]) videos[i] = _players[i]->MediaPath();
    return videos;
}

void TapScene::OnFrameEnd() {
    engine::Engine& engine = _app.GetEngine();
    // Queued now, the press and the release each reach the scene at the start of a frame.
    if (_pressed) {
        // The release is tested first, so a press lasts until the next frame end and the two are
        // never queued together.
        _app.GetRuntime().Events().PointerUp(engine::ScriptRunner::kPointerId, kTapPoint);
        _pressed = false;
    } else if (engine.GetTime().time >= _nextTap) {
        _app.GetRuntime().Events().PointerDown(engine::ScriptRunner::kPointerId, kTapPoint);
        _pressed = true;
        // Counted from the due time, not the current one, so late frames do not slow the rhythm: a
        // tap due at 10.5 and pressed at 10.51 is followed by one due at 11.0.
        _nextTap += kTapSeconds;
    }
}

}  // namespace bench
