#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/promise/Promise.h"
#include "engine/widgets/Link.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelProgressSegment;

// The chapter's progress strip under _container: a start piece, one segment per area and an end piece,
// in child order. Every Setup replaces the whole strip.
class LevelProgress : public engine::Component {
public:
    // Authored.
    engine::Template<engine::GameObject> _startSegmentTemplate;
    engine::Template<engine::GameObject> _endSegmentTemplate;
    engine::Template<LevelProgressSegment> _segmentTemplate;
    engine::Link<engine::GameObject> _container;

    // Segments with index up to lastMarkedId are marked; resolved when returned.
    engine::Promise<void> Setup(int count, int lastMarkedId);
    // Marks segment id with its fill; resolves with whether it is the last one. An id outside the strip
    // gives a promise rejected with std::out_of_range naming it.
    engine::Promise<bool> MarkNext(int id);
    void Cleanup();

    engine::GameObject* StartSegment() const { return _startSegment.Get(); }
    engine::GameObject* EndSegment() const { return _endSegment.Get(); }
    std::vector<LevelProgressSegment*> Segments() const;

private:
    void Discard(engine::GameObject& piece);

    engine::Link<engine::GameObject> _startSegment;
    engine::Link<engine::GameObject> _endSegment;
    std::vector<engine::Link<LevelProgressSegment>> _segments;
};

}  // namespace game
