/*
 * Registers a scene that lists start-up problems and loads it at once, on a canvas with a high
 * sorting order.
 */
#include "game/Scenes/ProblemScreen.h"

#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "game/Scenes/SceneKit.h"

namespace game {

void ShowProblemScreen(engine::Engine& engine, const std::string& title, std::vector<std::string> problems) {
    constexpr std::size_t kShown = 14;  // what fits; the log has them all
    std::string body;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) body += "• " + problems[i] + "\n";
    // With 20 problems, 14 are listed and this line says "… and 6 more"; with exactly 14 it is
    // left out.
    if (problems.size() > kShown)
        body += "… and " + std::to_string(problems.size() - kShown) + " more (see the log)\n";
    // Title and text are captured by value, so the scene builder doesn't depend on this function's
    // locals.
    engine.Scenes().Register(kProblemSceneName, [title, body](engine::Scene& scene) {
        engine::GameObject& root = SceneKit::CanvasRoot(scene, "Canvas", SceneKit::kBackground, 2000);
        engine::Text& heading = SceneKit::Label(root, "Title", title, {60, 80, 960, 140}, 60, true);
        heading.color = SceneKit::kAccent;
        engine::Text& list = SceneKit::Label(root, "Problems", body, {60, 260, 960, 1600}, 30);
        list.alignment = engine::TextAlignment::UpperLeft;
    });
    // Additive loading leaves the scenes already loaded in place; the sorting order of 2000 puts
    // this canvas above those with lower ones.
    engine.Scenes().LoadScene(kProblemSceneName, engine::LoadSceneMode::Additive);
}

}  // namespace game
