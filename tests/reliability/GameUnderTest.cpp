/*
 * Builds a complete game from a configuration, starts it, and connects keys, reloading and script
 * queries to it so that script text can drive it. Keys arrive through the platform's KeyDown
 * event, while the script runner reaches the launcher, the reloader and the views through
 * callbacks. Several of these callbacks capture the object itself, so it has to stay at one
 * address while they can be called.
 */
#include "tests/reliability/GameUnderTest.h"

#include <SDL.h>

#include <optional>
#include <stdexcept>

#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/views/ViewManager.h"
#include "game/Scenes/ContentReloader.h"
#include "game/UI/BackKey.h"
#include "tests/support/TestEngine.h"

namespace reliability {
namespace {

// Walks depth first and adds a parent before its children. The walk goes on below a match, so
// nested matches are found too.
void CollectActive(engine::GameObject& object, std::string_view name, bool prefix,
                   std::vector<engine::GameObject*>& found) {
    // Ends the walk for the whole subtree, not just for this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // A path A/B names B under a parent A.
    const std::size_t slash = name.rfind('/');
    // Splits at the last slash: "Panel/Close" gives "Close" here and asks for a parent named
    // "Panel". With `prefix` only this last part may be incomplete; the parent's name must match
    // in full.
    const std::string_view own = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const bool parentFits = slash == std::string_view::npos ||
                            (object.Parent() != nullptr && object.Parent()->Name() == name.substr(0, slash));
    if (parentFits && (prefix ? object.Name().starts_with(own) : object.Name() == own))
        found.push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectActive(object.Child(i), name, prefix, found);
}

}  // namespace

// Static, with everything passed in, because it runs in the constructor's initializer list. The
// log it receives already exists there, since `_log` is declared before `_application`.
engine::ApplicationConfig GameUnderTest::Config(const std::filesystem::path& contentDir,
                                                const std::filesystem::path& dataDir,
                                                const GameDisplay& display,
                                                const std::shared_ptr<engine::MemoryLogSink>& log) {
    // A small output by default: the canvas and its hit-testing are the same at any size, and drawing
    // costs less.
    engine::ApplicationConfig config = engine::ApplicationConfig::For(contentDir, !display.windowed);
    // Replaces the whole engine part of the configuration, so the data folder and the log sink
    // have to be set after it.
    config.engine = engine::test::QuietConfig();
    config.runtime.platform.windowWidth = display.width;
    config.runtime.platform.windowHeight = display.height;
    config.engine.dataDir = dataDir;
    config.engine.logSinks.push_back(log);
    if (!display.recordFile.empty()) {
        engine::RecordingConfig recording;
        recording.file = display.recordFile;
        config.RecordTo(std::move(recording));
    }
    return config;
}

GameUnderTest::GameUnderTest(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                             const std::string& gameScene, const GameDisplay& display, float frameSeconds)
    : _display(display),
      _application(Config(contentDir, dataDir, display, _log)),
      _launcher(_application.GetEngine(), contentDir),
      _runner(_application.GetRuntime(), {frameSeconds, -1}) {
    _launcher.SetGameSceneOverride(gameScene);
    engine::Engine& engine = Engine();
    Runtime().GetPlatform().KeyDown().Add([&engine, this](std::int32_t key) {
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) game::BackKey::PressIn(engine, Runtime().Events());
    });
    _launcher.Start();
    // The reloader is a component in the project scene and `_reloader` only borrows it. It is set
    // before the F5 handler and the reload hook that use it are installed.
    _reloader = &engine.ProjectScene().CreateObject("ContentReloader").AddComponent<game::ContentReloader>();
    _reloader->SetLauncher(_launcher);
    _reloader->forgetMedia = [this] { Runtime().GetRenderer().ClearPictureCache(); };
    Runtime().GetPlatform().KeyDown().Add([this](std::int32_t key) {
        if (key == SDLK_F5) _reloader->Reload();
    });
    _runner.stateQuery = [this] { return _launcher.CurrentStateName(); };
    _runner.reloadHook = [this] { _reloader->Reload(); };
    // Three answers: no value when there is no view manager or no such view, false for a view that
    // exists but is hidden, true for a visible one.
    _runner.viewQuery = [&engine](const std::string& category,
                                  const std::string& view) -> std::optional<bool> {
        engine::ViewManager* views = engine::ViewManager::Find(engine);
        if (views == nullptr || views->GetView(category, view) == nullptr) return std::nullopt;
        return views->IsVisible(category, view);
    };
}

GameUnderTest::~GameUnderTest() = default;

void GameUnderTest::ResizeWindow(int width, int height) {
    SDL_Window* window = Runtime().GetPlatform().Window();
    if (window == nullptr) throw std::logic_error("a headless game has no window to resize");
    // Only a request; Monkey::CheckWindowSize later compares it with the size actually drawn.
    SDL_SetWindowSize(window, width, height);
}

// The pointers are borrowed from the scenes, so use them before the game runs on and may destroy
// the objects.
std::vector<engine::GameObject*> GameUnderTest::FindActive(std::string_view name, bool prefix) {
    std::vector<engine::GameObject*> found;
    for (const auto& scene : Engine().Scenes().LoadedScenes())
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            CollectActive(scene->Root(i), name, prefix, found);
    return found;
}

engine::ScriptResult GameUnderTest::Run(const std::string& lines, const std::string& source) {
    return _runner.Run(engine::Script::Parse(lines, source));
}

}  // namespace reliability
