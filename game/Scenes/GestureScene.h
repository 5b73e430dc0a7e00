#pragma once

namespace engine {
class Scene;
}

namespace game {

// The two gesture scenes, laid out from content/gameplay/gesture.json like the tap scene: the
// character, the bar, the drawing surface with the score label above it, the back and settings
// buttons, the settings overlay and the tap-to-play cover.
namespace GestureScene {

// "Gameplay Gesture": the area's idle and smile videos, and a clip window of the episode's face with
// its pause and stop buttons.
void Build(engine::Scene& scene);
// "Gameplay Gesture SplitVideo": the area's four stacked clip layers from its authored clip set.
void BuildSplitVideo(engine::Scene& scene);

}  // namespace GestureScene

}  // namespace game
