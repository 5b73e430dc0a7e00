/*
 * Collects pointer strokes into a drawing, announces it once the pointers have rested, and draws
 * the trail. Pointer down opens a stroke, drags extend it and pointer up closes it; Update then
 * waits for finishDelay with no stroke open before it hands over all strokes together. Strokes in
 * progress, their index by pointer and the kept finished lines are separate state, and Clear
 * empties all three.
 */
#include "engine/stroke/StrokeSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Clamps before scaling so the result fits a byte: 0.5 gives 127.5, rounded to 128, and 1.7 gives
// 255.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Triangles for a trail in output pixels: a quad along every segment and a small disc at every point,
// which rounds the joints and draws a tap as a dot.
class TrailMesh {
public:
    TrailMesh(float halfWidth, SDL_Color color) : _half(halfWidth), _color(color) {}

    void Segment(Vec2 a, Vec2 b) {
        Vec2 d = b - a;
        float length = d.Length();
        // Coinciding points have no direction, and the division below would be by zero.
        if (length <= 0) return;
        // The segment's normal, half a line width long. From (0, 0) to (10, 0) with a half width
        // of 2 it is (0, 2), so the quad spans y from -2 to 2.
        Vec2 n{-d.y / length * _half, d.x / length * _half};
        Triangle(a + n, b + n, b - n);
        Triangle(a + n, b - n, a - n);
    }
    void Dot(Vec2 c) {
        constexpr int kSides = 8;
        for (int i = 0; i < kSides; ++i) {
            float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
            float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSides;
            Triangle(c, c + Vec2{std::cos(a0), std::sin(a0)} * _half,
                     c + Vec2{std::cos(a1), std::sin(a1)} * _half);
        }
    }
    const std::vector<SDL_Vertex>& Vertices() const { return _vertices; }

private:
    void Triangle(Vec2 a, Vec2 b, Vec2 c) {
        for (Vec2 p : {a, b, c}) _vertices.push_back({{p.x, p.y}, _color, {0, 0}});
    }

    float _half;
    SDL_Color _color;
    std::vector<SDL_Vertex> _vertices;
};

}  // namespace

StrokeSurface::StrokeSurface() {
    color = Color::Clear();
}

void StrokeSurface::Clear() {
    _strokes.clear();
    _kept.clear();
    _open.clear();
}

// The pointer returned goes stale when a stroke is added or the strokes are cleared, so it is
// looked up anew for each event.
Stroke* StrokeSurface::OpenStroke(int pointerId) {
    auto it = _open.find(pointerId);
    return it == _open.end() ? nullptr : &_strokes[it->second];
}

void StrokeSurface::OnPointerDown(PointerEventData& data) {
    _kept.clear();
    // Stores the index the stroke is about to get; an index stays valid when the vector grows,
    // where a pointer might not.
    _open[data.pointerId] = _strokes.size();
    _strokes.push_back({data.pointerId, {data.position}});
}

void StrokeSurface::OnDrag(PointerEventData& data) {
    Stroke* stroke = OpenStroke(data.pointerId);
    // Skips a repeated position. back() is valid because every stroke starts with its press point.
    if (stroke && !(stroke->points.back() == data.position)) stroke->points.push_back(data.position);
}

void StrokeSurface::OnPointerUp(PointerEventData& data) {
    // A release whose stroke was cleared meanwhile is ignored and does not restart the delay.
    if (!OpenStroke(data.pointerId)) return;
    _open.erase(data.pointerId);
    _lastRelease = engine().GetTime().time;
}

void StrokeSurface::Update() {
    // A new press within the delay joins the same drawing, which is how shapes of several strokes
    // stay together.
    if (!_open.empty() || _strokes.empty()) return;
    if (engine().GetTime().time - _lastRelease < std::max(0.0f, finishDelay)) return;
    // The strokes are moved out and the state reset before listeners run, so a listener may call
    // Clear, which also drops the kept lines, without touching the drawing it was given.
    std::vector<Stroke> drawing = std::move(_strokes);
    Clear();
    if (keepFinishedLines) _kept = drawing;
    _finished.Invoke(drawing);
}

void StrokeSurface::OnDisable() {
    Clear();
}

void StrokeSurface::Draw(Renderer& renderer, const Rect& canvasRect, float alpha) {
    renderer.FillRect(canvasRect, color.WithAlpha(color.a * alpha));
    if (drawTrail) DrawTrail(renderer, alpha);
}

void StrokeSurface::DrawTrail(Renderer& renderer, float alpha) const {
    const float a = lineColor.a * alpha;
    if ((_strokes.empty() && _kept.empty()) || a <= 0 || !(lineWidth > 0)) return;
    const float scale = renderer.Scale();
    const Rect canvas = renderer.CanvasOnOutput();
    auto out = [&](Vec2 p) { return Vec2{canvas.x + p.x * scale, canvas.y + p.y * scale}; };
    // At least half a pixel either side, so a thin line on a small output stays visible: width 4
    // at scale 0.5 gives 1, width 1 gives 0.5 instead of 0.25.
    TrailMesh mesh(std::max(0.5f, lineWidth * scale / 2),
                   {Channel(lineColor.r), Channel(lineColor.g), Channel(lineColor.b), Channel(a)});
    for (const auto* strokes : {&_kept, &_strokes}) {
        for (const Stroke& stroke : *strokes) {
            for (std::size_t i = 0; i < stroke.points.size(); ++i) {
                mesh.Dot(out(stroke.points[i]));
                if (i > 0) mesh.Segment(out(stroke.points[i - 1]), out(stroke.points[i]));
            }
        }
    }
    const auto& vertices = mesh.Vertices();
    renderer.FlushClear();
    // Without an index list, each run of three vertices is one triangle, matching the order in
    // which the mesh adds them.
    if (SDL_RenderGeometry(renderer.Sdl(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0) != 0)
        throw std::runtime_error("stroke trail on '" + gameObject().Name() +
                                 "' cannot be drawn: " + SDL_GetError());
}

}  // namespace engine
