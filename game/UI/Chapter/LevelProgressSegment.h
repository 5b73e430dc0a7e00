#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/promise/Promise.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Link.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One segment of the chapter's progress strip: a numbered, empty line until its area is won, then a full
// line with the marked icon and no number.
class LevelProgressSegment : public engine::Component {
public:
    // Authored.
    float _fillDuration = 0.25f;
    engine::Link<engine::Image> _icon;
    std::string _normalIcon;
    std::string _markedIcon;
    engine::Link<engine::Text> _label;
    engine::Link<engine::Image> _lineFG;

    // Numbers the segment segmentId + 1.
    void Setup(int segmentId, bool marked);
    // Fills the line over _fillDuration, then shows the segment marked and resolves.
    engine::Promise<void> Mark();

    int SegmentId() const { return _segmentId; }

private:
    void Show(bool marked);

    int _segmentId = 0;
    engine::Tween _fill;
};

}  // namespace game
