#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Link.h"
#include "game/Kernel/Services/AudioKey.h"

namespace engine {
class GameObject;
class Popup;
}  // namespace engine

namespace game {

// How a popup opens and closes: its panel grows from StartScale to full size while the popup fades in, and
// every press the popup takes closes it, before the button's own action runs.
class PopupFrame : public engine::Component {
public:
    static constexpr float StartScale = 0.9f;
    static constexpr float OpenSeconds = 0.25f;

    // Authored: the panel that grows; the popup is the one on this object.
    engine::Link<engine::GameObject> _panel;
    // Authored: the sound table's effect played as the popup comes up; none, silence.
    std::optional<AudioKey> openSound;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void Close(std::size_t button);

    engine::Link<engine::Popup> _popup;
    engine::Tween _grow;
};

}  // namespace game
