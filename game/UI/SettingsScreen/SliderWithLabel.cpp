/*
 * Fills a settings row and keeps its percentage text in step with the slider. Setup keeps a token
 * for each handler it adds, and OnDestroy hands these back, so the slider does not go on calling a
 * row that is gone.
 */
#include "game/UI/SettingsScreen/SliderWithLabel.h"

#include <cmath>

#include "engine/text/Text.h"
#include "engine/widgets/Slider.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void SliderWithLabel::Setup(const std::string& title, float value,
                            std::function<void(float)> onValueChanged) {
    engine::Slider& slider = AuthoredLink(_slider, *this, "_slider");
    AuthoredLink(_label, *this, "_label").text = title;
    slider.SetValueWithoutNotify(value);
    if (_valueLabel.Get() != nullptr) {
        ShowLevel();
        _handlers.push_back(slider.OnValueChanged().Add([this](float) { ShowLevel(); }));
    }
    if (onValueChanged) _handlers.push_back(slider.OnValueChanged().Add(std::move(onValueChanged)));
}

void SliderWithLabel::ShowLevel() {
    engine::Text* label = _valueLabel.Get();
    engine::Slider* slider = _slider.Get();
    if (label == nullptr || slider == nullptr) return;
    // Rounds to the nearest whole percent instead of cutting off, so a level of 0.296 shows as
    // "30%".
    label->text = std::to_string(std::lround(slider->NormalizedValue() * 100)) + "%";
}

void SliderWithLabel::OnDestroy() {
    if (engine::Slider* slider = _slider.Get())
        for (engine::EventToken token : _handlers) slider->OnValueChanged().Remove(token);
    _handlers.clear();
}

}  // namespace game
