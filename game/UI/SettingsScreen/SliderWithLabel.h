#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/widgets/Link.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// A settings row: a caption, a slider and, when authored, the slider's level as a percentage.
class SliderWithLabel : public engine::Component {
public:
    // Authored.
    engine::Link<engine::Slider> _slider;
    engine::Link<engine::Text> _label;
    // Optional: shows the level ("80%") and follows the slider.
    engine::Link<engine::Text> _valueLabel;

    // Sets the caption, puts the slider at value without raising its event, then subscribes the callback.
    // The percentage label shows the new position at once.
    void Setup(const std::string& title, float value, std::function<void(float)> onValueChanged);

protected:
    // Removes the handlers Setup added.
    void OnDestroy() override;

private:
    void ShowLevel();

    std::vector<engine::EventToken> _handlers;
};

}  // namespace game
