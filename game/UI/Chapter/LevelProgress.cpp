/*
 * Builds a row of pieces from templates under one container and marks its segments one at a time.
 * Setup clears the old row, then creates the start piece, the segments and the end piece, keeping
 * a link to each. MarkNext finds a segment by its zero-based index and passes on the end of its
 * animation, so it needs a Setup first: with no segments, every id is rejected.
 */
#include "game/UI/Chapter/LevelProgress.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Chapter/LevelProgressSegment.h"

namespace game {

engine::Promise<void> LevelProgress::Setup(int count, int lastMarkedId) {
    engine::Promise<void> promise;
    Cleanup();
    engine::GameObject& container = AuthoredLink(_container, *this, "_container");
    _startSegment = _startSegmentTemplate.Instantiate(container);
    for (int i = 0; i < count; ++i) {
        LevelProgressSegment& segment = _segmentTemplate.Instantiate(container);
        // With count 5 and lastMarkedId 1, segments 0 and 1 start marked; a lastMarkedId of -1
        // marks none.
        segment.Setup(i, i <= lastMarkedId);
        // Numbered from 1 like their labels, so scripts can find each one.
        segment.gameObject().SetName("Segment_" + std::to_string(i + 1));
        _segments.emplace_back(segment);
    }
    _endSegment = _endSegmentTemplate.Instantiate(container);
    promise.Resolve();
    return promise;
}

engine::Promise<bool> LevelProgress::MarkNext(int id) {
    engine::Promise<bool> result;
    const int count = static_cast<int>(_segments.size());
    LevelProgressSegment* segment =
        id >= 0 && id < count ? _segments[static_cast<std::size_t>(id)].Get() : nullptr;
    // An id out of range and a link that yields null both end in the same rejection.
    if (!segment) {
        result.Reject(std::out_of_range("LevelProgress on '" + gameObject().Name() + "': no segment " +
                                        std::to_string(id) + " among " + std::to_string(count)));
        return result;
    }
    // Resolves only once the segment's fill is over. Of 5 segments, id 3 gives false and id 4
    // gives true.
    segment->Mark().Then([result, id, count]() mutable { result.Resolve(id >= count - 1); });
    return result;
}

void LevelProgress::Discard(engine::GameObject& piece) {
    // Destruction lands at the end of the frame; inactive at once, the old piece leaves the layout now.
    piece.SetActive(false);
    engine().Destroy(piece);
}

void LevelProgress::Cleanup() {
    // Links are tested because nothing exists before the first Setup; resetting them makes a
    // repeated call harmless.
    if (engine::GameObject* start = _startSegment.Get()) Discard(*start);
    _startSegment.Reset();
    if (engine::GameObject* end = _endSegment.Get()) Discard(*end);
    _endSegment.Reset();
    for (auto it = _segments.rbegin(); it != _segments.rend(); ++it)
        if (LevelProgressSegment* segment = it->Get()) Discard(segment->gameObject());
    _segments.clear();
}

std::vector<LevelProgressSegment*> LevelProgress::Segments() const {
    std::vector<LevelProgressSegment*> segments;
    for (const engine::Link<LevelProgressSegment>& link : _segments)
        if (LevelProgressSegment* segment = link.Get()) segments.push_back(segment);
    return segments;
}

}  // namespace game
