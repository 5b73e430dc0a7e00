// engine/stroke: drawn gestures. A StrokeSurface collects each press-to-release of a pointer on it as
// a Stroke and, once nothing has been drawn for a while, hands over the finished drawing; it can draw
// the trail as it is made. A GestureDetector beside it recognises each finished drawing with a
// GestureRecognizer, which matches drawings as point clouds against the authored GesturePatterns
// (content/gestures/patterns.json), and reports a GestureResult. Configured by their fields (delay,
// line, accept threshold) and the pattern file. Depends on ui, events, json and SDL2.

#pragma once

#include <map>
#include <vector>

#include "engine/events/Event.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/stroke/Stroke.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Collects the strokes of one drawing made on it: each press..release of a pointer is a stroke of the
// points at the press and at every drag step (a tap is a stroke of one point). Once no pointer is down
// and no stroke has started for `finishDelay` seconds of game time, DrawingFinished is raised once with
// every stroke and the surface clears itself. Optionally draws what is being drawn as a line trail,
// and with keepFinishedLines the finished drawing's trail stays until Clear() or the next press.
// Its own colour (clear by default) fills the rectangle behind the trail. The trail is kept in a texture
// of the output's size, where each frame adds only the points that came since the last one, so a long
// stroke costs no more a frame than a short one (where the renderer has no such textures, the whole trail
// is drawn every frame).
class StrokeSurface : public Graphic,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    float finishDelay = 0.35f;
    bool drawTrail = true;
    Color lineColor = Color::White();
    float lineWidth = 12;  // canvas units
    bool keepFinishedLines = false;
    // While nothing is drawn on it (no stroke, no finished lines shown), the surface is tinted with this
    // and framed with it at three times its opacity, so a player sees where to draw; clear by default.
    Color idleColor = Color::Clear();
    float idleFrameWidth = 4;  // canvas units

    StrokeSurface();

    Event<const std::vector<Stroke>&>& DrawingFinished() { return _finished; }
    // The strokes of the drawing so far, the ones still being drawn included.
    const std::vector<Stroke>& Strokes() const { return _strokes; }
    // Whether a pointer is down on the surface now.
    bool IsDrawing() const { return !_open.empty(); }
    // Whether nothing is drawn on it: no stroke of a drawing to come, no finished lines shown.
    bool IsIdle() const { return _strokes.empty() && _kept.empty(); }
    // The finished drawing still shown (keepFinishedLines), until Clear() or the next press.
    const std::vector<Stroke>& FinishedLines() const { return _kept; }
    // Drops the drawing without raising DrawingFinished, and the finished lines still shown; pointers
    // still down draw nothing more.
    void Clear();

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) override;

protected:
    void Update() override;
    void OnDisable() override;

protected:
    void OnDestroy() override;

private:
    // What the trail's texture was drawn for; another output, scale, width or colour draws it afresh.
    struct TrailKey {
        int width = 0;
        int height = 0;
        Rect canvas;
        float halfWidth = 0;
        Color color;
        unsigned version = 0;
        bool operator==(const TrailKey&) const = default;
    };

    Stroke* OpenStroke(int pointerId);
    void DrawTrail(Renderer& renderer, float alpha);
    // Adds the points not drawn yet to the texture; false when there is no texture to draw into.
    bool UpdateTrailTexture(Renderer& renderer, const TrailKey& key);
    void ReleaseTrail();

    std::vector<Stroke> _strokes;
    std::vector<Stroke> _kept;
    std::map<int, std::size_t> _open;  // pointer id -> index of its stroke
    double _lastRelease = 0;
    Event<const std::vector<Stroke>&> _finished;

    // Moves on whenever points leave the trail (a clear, a new drawing), so the texture is drawn afresh.
    unsigned _version = 0;
    TexturePtr _trail;
    TrailKey _trailKey;
    // Points of each stroke already in the texture, for the finished lines then the strokes, in order.
    std::vector<std::size_t> _drawnPoints;
    Renderer* _trailRenderer = nullptr;
    EventToken _closingToken;
    bool _noTargets = false;  // the renderer cannot draw into textures
};

}  // namespace engine
