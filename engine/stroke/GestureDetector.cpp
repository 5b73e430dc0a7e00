/*
 * Passes each finished drawing from the stroke surface through the recognizer and raises one event
 * with the answer. Awake subscribes to the surface, OnDestroy unsubscribes, and in between every
 * drawing takes the path from OnDrawingFinished through Recognize to the listeners.
 */
#include "engine/stroke/GestureDetector.h"

#include "engine/core/GameObject.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/StrokeSurface.h"

namespace engine {

void GestureDetector::SetPatterns(const std::shared_ptr<const GesturePatterns>& patterns) {
    // The new recognizer is built before the assignment, so patterns that make its constructor
    // throw leave the previous one in place. Null patterns turn matching off, and every drawing
    // then answers Empty().
    _recognizer = patterns ? std::make_unique<const GestureRecognizer>(*patterns) : nullptr;
}

StrokeSurface& GestureDetector::Surface() {
    if (!_surface || _surfaceAlive.expired()) {
        _surface = gameObject().GetComponent<StrokeSurface>();
        if (!_surface) _surface = &gameObject().AddComponent<StrokeSurface>();
        _surface->keepFinishedLines = true;
        _surfaceAlive = _surface->Lifetime();
    }
    return *_surface;
}

void GestureDetector::ClearLines() {
    if (_surface && !_surfaceAlive.expired()) _surface->Clear();
}

const GestureResult& GestureDetector::Recognize(const std::vector<Stroke>& strokes,
                                                GestureResult& out) const {
    if (!_recognizer) return GestureResult::Empty();
    GestureDrawing drawing;
    drawing.reserve(strokes.size());
    for (const Stroke& stroke : strokes) drawing.push_back(stroke.points);
    GestureRecognizer::Match match = _recognizer->Best(drawing);
    // Written as a negated >= so that a NaN score or threshold is also turned down; a score equal
    // to the threshold passes.
    if (match.patternId.empty() || !(match.score >= acceptThreshold)) return GestureResult::Empty();
    out.patternId = std::move(match.patternId);
    out.score = match.score;
    return out;
}

void GestureDetector::Awake() {
    Surface().DrawingFinished().Add(this, &GestureDetector::OnDrawingFinished);
}

void GestureDetector::OnDestroy() {
    if (_surface && !_surfaceAlive.expired())
        _surface->DrawingFinished().Remove(this, &GestureDetector::OnDrawingFinished);
}

void GestureDetector::OnDrawingFinished(const std::vector<Stroke>& strokes) {
    // Lives only for this call, so a listener that wants the result later must copy it.
    GestureResult result;
    _recognized.Invoke(Recognize(strokes, result));
}

}  // namespace engine
