#pragma once

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The panel behind a label over video: drawn only while the label has something to say, so an empty
// score or hint is not a dark bar across the picture.
class TextBackdrop : public engine::Component {
public:
    // Authored: the label it backs; the panel is the Image on this object.
    engine::Link<engine::Text> label;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Follow();

    engine::Image* _panel = nullptr;
};

}  // namespace game
