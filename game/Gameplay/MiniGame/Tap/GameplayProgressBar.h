#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/render/Color.h"
#include "engine/widgets/Link.h"
#include "game/Gameplay/MiniGame/Drag/DragSOEpisodes.h"
#include "game/Gameplay/MiniGame/Tap/FreeplayProgressSettings.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SimpleTapGameplay;

// The fill bar: drains on game time, rises a step per tap or drag step and calls OnFinish each time a
// step fills it (it does not latch). On its first frame it dresses the scene for a tap or a drag area.
// The marker rides upwards: it sits value x MarkerTravel units above its rest (the canvas's y grows
// downwards, so its anchored y is -value x MarkerTravel), with opacity = value.
class GameplayProgressBar : public engine::Component {
public:
    static constexpr std::string_view PLAYED_ID_EPISODE = "PLAYED_ID_EPISODE";
    static constexpr float MarkerTravel = 750;
    // Below this a step starts from firstFill.
    static constexpr float NearlyEmpty = 0.01f;

    // Authored. The three arrays hold the tap look at index 0 and the drag look at index 1.
    DragSOEpisodes dragSOEpisodes;
    engine::Link<SimpleTapGameplay> tapGameplay;
    std::vector<std::string> progressBars;
    std::vector<engine::Color> colors;
    std::vector<std::string> startText;
    engine::Link<engine::Image> _progressBar;
    engine::Link<engine::Image> _faceBorder;
    engine::Link<engine::Image> _artBorder;
    engine::Link<engine::Text> text;
    FreeplayProgressSettings _settings;
    engine::Link<engine::GameObject> _pointer;
    engine::Link<engine::CanvasGroup> _pointerCanvasGroup;

    engine::Event<>& OnFinish() { return _onFinish; }

    void Fill();
    void FillByDrag();
    // Throws std::runtime_error naming the bar when an array lacks the entry or a reference is missing.
    void ChangeEpisodeMiniGame(bool isTap);

    float Value() const;
    // The area code of a "PLAYED_ID_EPISODE" value: its first three comma-separated parts written one
    // after the other, read as a 32-bit integer; none when there are fewer parts or they make no number.
    static std::optional<std::int32_t> AreaCode(std::string_view playedId);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Image& Bar() const;
    void SetValue(float value);
    void Step(float delta);
    void PlaceMarker(float value);

    engine::Event<> _onFinish;
};

}  // namespace game
