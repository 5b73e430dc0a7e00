#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/stroke/GestureRecognizer.h"
#include "engine/stroke/GestureResult.h"
#include "engine/stroke/Stroke.h"

namespace engine {

class StrokeSurface;
struct GesturePatterns;

// Recognises each drawing finished on the StrokeSurface of its object (one is added when the object
// has none): the drawing is matched against the patterns given, and Recognized is raised once, on the
// main thread, with the best pattern's id and score, or with GestureResult::Empty() when no pattern
// scores at least acceptThreshold (or none was given). The finished drawing stays shown until
// ClearLines() or the next stroke.
class GestureDetector : public Component {
public:
    // The least score, 0..1, a drawing needs to count as its pattern.
    float acceptThreshold = GestureRecognizer::DefaultThreshold;

    // Throws std::invalid_argument naming the JSON pointer of the first problem of the patterns.
    void SetPatterns(const std::shared_ptr<const GesturePatterns>& patterns);
    Event<const GestureResult&>& Recognized() { return _recognized; }
    void ClearLines();

    StrokeSurface& Surface();
    // What a drawing answers, the threshold applied: Empty() or `out` filled.
    const GestureResult& Recognize(const std::vector<Stroke>& strokes, GestureResult& out) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDrawingFinished(const std::vector<Stroke>& strokes);

    StrokeSurface* _surface = nullptr;
    std::weak_ptr<const void> _surfaceAlive;  // the surface may be destroyed before the detector
    std::unique_ptr<const GestureRecognizer> _recognizer;
    Event<const GestureResult&> _recognized;
};

}  // namespace engine
