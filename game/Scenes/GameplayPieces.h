#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "game/Gameplay/MiniGame/Drag/DragSOEpisodes.h"
#include "game/Gameplay/MiniGame/Tap/FreeplayProgressSettings.h"
#include "game/Kernel/Services/AudioKey.h"

namespace engine {
class Button;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace game {

class BackKey;
class GameplayProgressBar;
class GameplayUiMediator;
class GameplayVideoControl;
class InGameMediaControl;
class SettingsPanel;

// The pieces every gameplay scene builds the same way: the area's videos, the bar, the back and
// settings buttons, the tap-to-play cover, the settings overlay and the mediator with its reward photo.
namespace GameplayPieces {

// The bar: vertical on the right edge, its marker travelling 750 units up from y 1650.
inline constexpr float kBarLeft = 960;
inline constexpr float kBarWidth = 72;
inline constexpr float kBarBottom = 1650;
inline constexpr float kFaceSize = 360;

// Throws std::runtime_error naming the file and field when `text` is no colour.
engine::Color Colour(const std::string& text, std::string_view file, const std::string& field);

struct Videos {
    InGameMediaControl& media;
    GameplayVideoControl& control;
    engine::Image& faceBorder;
};
// The idle video with the smile over it, and the face close-up at the top right.
Videos BuildVideos(engine::GameObject& canvas);

// What the bar shows and how it fills, from a scene's authored file.
struct BarLook {
    std::string_view file;
    FreeplayProgressSettings progress;
    DragSOEpisodes dragAreas;
    std::vector<std::string> progressBars;
    std::vector<std::string> colors;
    std::vector<std::string> startText;
    std::string marker;
};
// Labels over the video sit at the bottom, left of the bar, where every area's picture shows the body and
// never the face: the start text lowest, a gesture scene's score above it.
inline constexpr engine::Rect kHintRect{75, 1736, 780, 84};
inline constexpr engine::Rect kScoreRect{165, 1632, 600, 84};

struct Bar {
    GameplayProgressBar& bar;
    // The area's reward photo by the bar, for the mediator: drawn with the bar, so under the popups and
    // the final video's viewer.
    engine::Image& rewardPhoto;
};
// The bar with its marker and borders, the start text on its panel at kHintRect, and the reward photo.
Bar BuildBar(engine::GameObject& canvas, const BarLook& look, engine::Image& faceBorder);

struct Buttons {
    engine::Button& back;
    engine::Button& settings;
};
// The round back and settings buttons at the top left; back is the back key's last resort.
Buttons BuildButtons(engine::GameObject& parent, BackKey& backKey);

struct Cover {
    engine::GameObject& root;
    engine::Button& button;
};
// The tap-to-play cover: a 50% dark layer over everything, with the hand and `caption`; its full-screen
// button is named `buttonName`.
Cover BuildCover(engine::GameObject& parent, const std::string& buttonName, const std::string& caption);

// The settings overlay that `settingsButton` opens: a sheet over a dark layer that keeps the touches from
// the game below. The game plays on while it is open, as it runs on game time alone.
SettingsPanel& BuildSettings(engine::GameObject& canvas, engine::Button& settingsButton, BackKey& backKey);

// The mediator, showing the reward on `rewardPhoto`, and the back button's way to the chapter screen.
GameplayUiMediator& BuildMediator(engine::GameObject& canvas, engine::Button& back,
                                  engine::Image& rewardPhoto);

// The scene's music: an AudioController that plays the played episode's entry of `audioKeys` on the
// scene's first frame. Nothing when the list is empty.
void AddMusic(engine::Scene& scene, const std::vector<AudioKey>& audioKeys);

}  // namespace GameplayPieces

}  // namespace game
