#include "game/Scenes/ContentReloader.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Content/ContentChecker.h"
#include "game/Kernel/Game.h"
#include "game/Scenes/GameLauncher.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/Mediators/MainMenuMediator.h"

namespace game {

namespace {

// The state a reload goes back to: a mini-game starts its area again; states on their way to another
// have no scene of their own to rebuild.
std::optional<GameState> RestartState(GameState state) {
    switch (state) {
        case GameState::MainMenu:
        case GameState::Chapter:
            return state;
        case GameState::PrepareTap:
        case GameState::GameplayState:
            return GameState::PrepareTap;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool ContentReloader::Reload() {
    if (_launcher == nullptr || _launcher->GetGame() == nullptr) {
        engine().GetLog().Error("The content cannot be reloaded: the game is not running");
        return false;
    }
    // Every media file that changed since the last good check is decoded: it is authoring time, and
    // only what changed costs.
    MediaStamps stamps = _stamps;
    std::vector<std::string> problems = DescribedStartProblems(_launcher->ContentDir(), stamps);
    if (problems.empty()) {
        try {
            _launcher->ReloadContent();
        } catch (const std::exception& e) {
            problems.emplace_back(e.what());
        }
    }
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            engine().GetLog().Error("Content not reloaded: " + problem);
        ShowProblems(problems);
        return false;
    }
    _stamps = std::move(stamps);
    DismissProblems();
    if (forgetMedia) forgetMedia();
    ++_reloads;
    engine().GetLog().Info("Content reloaded from " + _launcher->ContentDir().string());
    RestartScene();
    return true;
}

void ContentReloader::RestartScene() {
    auto& machine = *_launcher->GetGame()->StateMachine;
    const std::optional<GameState> target = RestartState(machine.CurrentState());
    if (!target) return;
    // The views and the old manager's lifetime are recorded before ChangeState, which may already
    // begin to replace them. With no manager the list stays empty and the weak pointer counts as
    // expired, so RestoreViews does not wait for it.
    _views.clear();
    _oldViewManager.reset();
    if (engine::ViewManager* views = engine::ViewManager::Find(engine())) {
        _views = views->VisibleViews();
        _oldViewManager = views->Lifetime();
    }
    _target = *target;
    _restoring = true;
    machine.ChangeState(*target);
}

void ContentReloader::RestoreViews() {
    const GameState state = _launcher->GetGame()->StateMachine->CurrentState();
    engine::ViewManager* views = engine::ViewManager::Find(engine());
    // The new scene's manager, not the old one on its way out, once the state has shown its own view.
    if (views == nullptr || !_oldViewManager.expired()) return;
    const std::string lobby(MainMenuMediator::Category);
    bool arrived = false;
    if (_target == GameState::MainMenu) arrived = state == _target && views->IsVisible(lobby, "MainMenu");
    if (_target == GameState::Chapter) arrived = state == _target && views->IsVisible(lobby, "Chapter");
    // A restarted mini-game counts as arrived only in GameplayState, not in the PrepareTap it was
    // sent to.
    if (_target == GameState::PrepareTap) arrived = state == GameState::GameplayState;
    if (!arrived) return;
    // The state shows its own view (the main menu); the player may have been on another one.
    for (const auto& [category, name] : _views)
        if (!views->IsVisible(category, name)) views->Show(category, name, false);
    // The second pass hides what the new scene opened but the player did not have open: with A and
    // B noted and A and C visible, the first pass shows B and this one hides C.
    for (const auto& shown : views->VisibleViews())
        if (std::find(_views.begin(), _views.end(), shown) == _views.end())
            views->Hide(shown.first, shown.second, false);
    _restoring = false;
}

void ContentReloader::Update() {
    if (_restoring) RestoreViews();
    if (watch) Watch();
}

ContentReloader::Signature ContentReloader::Read() const {
    Signature signature;
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(_launcher->ContentDir(), options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        ++signature.files;
        signature.bytes += it->file_size(error);
        const auto written = it->last_write_time(error);
        if (!error) signature.times += static_cast<std::uint64_t>(written.time_since_epoch().count());
    }
    return signature;
}

void ContentReloader::Watch() {
    if (_launcher == nullptr || _launcher->GetGame() == nullptr) return;
    const double now = engine().GetTime().unscaledTime;
    if (!_watchStarted) {
        _watchStarted = true;
        _notified = !pollOnly && _notifications.Start(_launcher->ContentDir());
        if (!_notified) _seen = Read();
        _polledAt = now;
        return;
    }
    if (_notified) {
        // Told by the system: nothing is walked, and each new change restarts the wait for it to settle.
        if (_notifications.Changed()) {
            _changed = true;
            _changedAt = now;
        }
        SettleAndReload(now);
        return;
    }
    if (now - _polledAt < kPollSeconds) return;
    _polledAt = now;
    const Signature current = Read();
    if (!(current == _seen)) {
        // Still being written: wait until it has stood still for a while.
        _seen = current;
        _changed = true;
        _changedAt = now;
        return;
    }
    SettleAndReload(now);
}

void ContentReloader::SettleAndReload(double now) {
    if (!_changed || now - _changedAt < kSettleSeconds) return;
    _changed = false;
    engine().GetLog().Info("The content changed on disk: reloading");
    Reload();
}

bool ContentReloader::IsShowingProblems() const {
    return _overlay != nullptr && _overlay->ActiveSelf();
}

void ContentReloader::DismissProblems() {
    if (_overlay != nullptr) _overlay->SetActive(false);
}

void ContentReloader::ShowProblems(const std::vector<std::string>& problems) {
    std::string body;
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) body += "• " + problems[i] + "\n";
    if (problems.size() > kShownProblems)
        body += "… and " + std::to_string(problems.size() - kShownProblems) + " more (see the log)\n";
    if (_overlay == nullptr) {
        // On the project scene, above every scene, so it stays while the author fixes the files.
        engine::GameObject& root =
            SceneKit::CanvasRoot(gameObject().GetScene(), "ReloadProblems", SceneKit::kBackdrop, 2100);
        engine::GameObject& sheet = SceneKit::Panel(root, "Sheet", {60, 360, 960, 1200}).gameObject();
        SceneKit::Label(sheet, "Header", "Content not reloaded", {48, 48, 864, 80}, 52, true).color =
            SceneKit::kAccent;
        // Under --watch saving is the reload: there is nothing to press.
        const char* hint =
            watch ? "The game goes on with what it had. Fix the file and save: the game reads it "
                    "again by itself."
                  : "The game goes on with what it had. Fix the files and reload (F5).";
        SceneKit::Label(sheet, "Hint", hint, {48, 140, 864, 100}, 30).color = SceneKit::kTextDim;
        _problemText = &SceneKit::Label(sheet, "ReloadProblemList", "", {48, 260, 864, 760}, 28);
        _problemText->alignment = engine::TextAlignment::UpperLeft;
        engine::Button& dismiss =
            SceneKit::TextButton(sheet, "ReloadDismiss", "Dismiss", {240, 1040, 480, 110});
        dismiss.OnClick().Add([this] { DismissProblems(); });
        _overlay = &root;
    }
    _problemText->text = body;
    _overlay->SetActive(true);
}

}  // namespace game
