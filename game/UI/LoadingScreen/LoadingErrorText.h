#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace engine {
class Text;
}

namespace game {

// Writes errors that no promise chain handled onto the loading overlay, so a scene that cannot be
// loaded leaves a readable reason on the screen rather than a silent cover.
class LoadingErrorText final : public engine::Component {
public:
    engine::Text* label = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _token = 0;
};

}  // namespace game
