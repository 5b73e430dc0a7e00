#pragma once

namespace engine {
class Scene;
}

namespace game {

// The tap gameplay scene: the area's videos, the bar, the tap area and drag handle, the tap-to-play
// cover, the back and settings buttons, the final video's viewer and the win popup, laid out from
// content/gameplay/tap.json.
namespace GameplayScene {

void Build(engine::Scene& scene);

}  // namespace GameplayScene

}  // namespace game
