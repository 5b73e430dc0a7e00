/*
 * Collects pointer strokes into a drawing, hands it to the finished event once every pointer is up
 * and a delay has passed, and paints the lines. Pointer events fill the stroke list and a map from
 * pointer id to open stroke; Update watches both and passes the drawing on. Drawing is
 * incremental: the trail lives in a texture of the output's size, and a frame adds just the points
 * not yet in it. Two things keep that texture true to the strokes: a version number, raised when
 * shown lines are dropped, and a count of drawn points per stroke.
 */
#include "engine/stroke/StrokeSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Clamps before scaling, so values outside 0 to 1 cannot wrap in the byte; 0.5 gives 127.5, which
// rounds to 128.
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
        // Repeated points would divide by zero below; the dot already covers them.
        if (length <= 0) return;
        // The normal, half a line wide: from (0, 0) to (10, 0) with a half width of 2 it is (0,
        // 2), so the quad spans y from -2 to 2.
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

// Forgetting the open pointers makes their later drags and releases do nothing until a new press.
// The new version makes the next drawn trail wipe the texture.
void StrokeSurface::Clear() {
    _strokes.clear();
    _kept.clear();
    _open.clear();
    ++_version;
}

// Open strokes are held by index, as _strokes may reallocate when it grows; use the returned
// pointer before another stroke is added.
Stroke* StrokeSurface::OpenStroke(int pointerId) {
    auto it = _open.find(pointerId);
    return it == _open.end() ? nullptr : &_strokes[it->second];
}

void StrokeSurface::OnPointerDown(PointerEventData& data) {
    // The texture still shows the kept lines, and their point counts would be taken for the new
    // stroke's; a new version discards both.
    if (!_kept.empty()) ++_version;
    _kept.clear();
    _open[data.pointerId] = _strokes.size();
    _strokes.push_back({data.pointerId, {data.position}});
}

void StrokeSurface::OnDrag(PointerEventData& data) {
    Stroke* stroke = OpenStroke(data.pointerId);
    // A stroke starts with its press position, so back() always has a point to compare.
    if (stroke && !(stroke->points.back() == data.position)) stroke->points.push_back(data.position);
}

void StrokeSurface::OnPointerUp(PointerEventData& data) {
    if (!OpenStroke(data.pointerId)) return;
    _open.erase(data.pointerId);
    _lastRelease = engine().GetTime().time;
}

void StrokeSurface::Update() {
    if (!_open.empty() || _strokes.empty()) return;
    // With a delay of 0.5 and a release at 10.0, the drawing ends at the first update from 10.5
    // on. A press at 10.3 joins the same drawing and the wait restarts at its release.
    if (engine().GetTime().time - _lastRelease < std::max(0.0f, finishDelay)) return;
    std::vector<Stroke> drawing = std::move(_strokes);
    _strokes.clear();
    _open.clear();
    // Kept, the same lines go on showing: the trail's texture still holds them as they are.
    if (keepFinishedLines)
        _kept = drawing;
    else
        Clear();
    // Invoked last, on a local copy, so a listener that clears the surface does not change the
    // drawing it was given.
    _finished.Invoke(drawing);
}

// An unfinished drawing is dropped here without reaching the finished event.
void StrokeSurface::OnDisable() {
    Clear();
}

void StrokeSurface::Draw(Renderer& renderer, const Rect& canvasRect, float alpha) {
    renderer.FillRect(canvasRect, color.WithAlpha(color.a * alpha));
    if (IsIdle() && idleColor.a > 0) {
        renderer.FillRect(canvasRect, idleColor.WithAlpha(idleColor.a * alpha));
        const Color frame = idleColor.WithAlpha(std::min(1.0f, idleColor.a * 3) * alpha);
        // Capped at half the shorter side so opposite bars cannot overlap; the side bars run
        // between the top and bottom ones, so no corner is filled twice.
        const float w = std::min({idleFrameWidth, canvasRect.width / 2, canvasRect.height / 2});
        const Rect& r = canvasRect;
        for (const Rect side :
             {Rect{r.x, r.y, r.width, w}, Rect{r.x, r.Bottom() - w, r.width, w},
              Rect{r.x, r.y + w, w, r.height - 2 * w}, Rect{r.Right() - w, r.y + w, w, r.height - 2 * w}})
            renderer.FillRect(side, frame);
    }
    if (drawTrail) DrawTrail(renderer, alpha);
}

void StrokeSurface::OnDestroy() {
    ReleaseTrail();
}

// Unsubscribes first, since the closing callback holds this object. Without a renderer there is
// nothing to remove, so repeated calls do no harm.
void StrokeSurface::ReleaseTrail() {
    if (_trailRenderer != nullptr) _trailRenderer->Closing().Remove(_closingToken);
    _trailRenderer = nullptr;
    _trail.reset();
    _drawnPoints.clear();
}

namespace {

// Adds to `mesh` the points of `strokes` from the counts in `drawn` on, and moves the counts to the end.
template <typename ToOutput>
void AddNewPoints(TrailMesh& mesh, const std::vector<Stroke>& strokes, std::vector<std::size_t>& drawn,
                  std::size_t& index, ToOutput out) {
    for (const Stroke& stroke : strokes) {
        // `index` runs on across calls, so kept and current strokes share one list of counts; a
        // stroke seen for the first time starts at 0.
        if (index == drawn.size()) drawn.push_back(0);
        for (std::size_t i = drawn[index]; i < stroke.points.size(); ++i) {
            mesh.Dot(out(stroke.points[i]));
            // Reaches back to a point already drawn: with 3 of 5 points done, i starts at 3 and
            // the segment from point 2 joins new to old.
            if (i > 0) mesh.Segment(out(stroke.points[i - 1]), out(stroke.points[i]));
        }
        drawn[index++] = stroke.points.size();
    }
}

void DrawMesh(Renderer& renderer, const TrailMesh& mesh, const std::string& owner) {
    const auto& vertices = mesh.Vertices();
    if (vertices.empty()) return;
    if (SDL_RenderGeometry(renderer.Sdl(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0) != 0)
        throw std::runtime_error("stroke trail on '" + owner + "' cannot be drawn: " + SDL_GetError());
}

}  // namespace

// Brings the texture up to date with the strokes; false means it could not be created, and
// _noTargets then stops further tries.
bool StrokeSurface::UpdateTrailTexture(Renderer& renderer, const TrailKey& key) {
    SDL_Renderer* sdl = renderer.Sdl();
    if (_trail == nullptr || _trailRenderer != &renderer || !(key == _trailKey)) {
        // Only a new renderer or output size needs a new texture; for a changed colour, line
        // width, canvas or version, wiping the old one is enough.
        if (_trail == nullptr || _trailRenderer != &renderer || key.width != _trailKey.width ||
            key.height != _trailKey.height) {
            ReleaseTrail();
            _trail.reset(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.width,
                                           key.height));
            if (_trail == nullptr) {
                _noTargets = true;
                return false;
            }
            _trailRenderer = &renderer;
            _closingToken = renderer.Closing().Add([this] { ReleaseTrail(); });
        }
        _trailKey = key;
        // The wiped texture holds no points, so all strokes must be added again.
        _drawnPoints.clear();
        SDL_Texture* previous = SDL_GetRenderTarget(sdl);
        SDL_SetRenderTarget(sdl, _trail.get());
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetRenderTarget(sdl, previous);
    }
    const Rect canvas = key.canvas;
    const float scale = renderer.Scale();
    auto out = [&](Vec2 p) { return Vec2{canvas.x + p.x * scale, canvas.y + p.y * scale}; };
    // Opaque into the texture: the trail's own alpha is applied once, as the texture is drawn.
    TrailMesh mesh(key.halfWidth, {Channel(key.color.r), Channel(key.color.g), Channel(key.color.b), 255});
    std::size_t index = 0;
    AddNewPoints(mesh, _kept, _drawnPoints, index, out);
    AddNewPoints(mesh, _strokes, _drawnPoints, index, out);
    if (mesh.Vertices().empty()) return true;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(sdl, &mode);
    SDL_SetRenderTarget(sdl, _trail.get());
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    DrawMesh(renderer, mesh, gameObject().Name());
    SDL_SetRenderTarget(sdl, previous);
    SDL_SetRenderDrawBlendMode(sdl, mode);
    return true;
}

void StrokeSurface::DrawTrail(Renderer& renderer, float alpha) {
    const float a = lineColor.a * alpha;
    if ((_strokes.empty() && _kept.empty()) || a <= 0 || !(lineWidth > 0)) return;
    const float scale = renderer.Scale();
    const Rect canvas = renderer.CanvasOnOutput();
    const Vec2 size = renderer.OutputSize();
    // Colour enters the key without its alpha, so a fading trail does not force a redraw. The half
    // width is at least 0.5, which keeps thin lines one pixel wide.
    const TrailKey key{static_cast<int>(size.x),
                       static_cast<int>(size.y),
                       canvas,
                       std::max(0.5f, lineWidth * scale / 2),
                       lineColor.WithAlpha(1),
                       _version};
    renderer.FlushClear();
    if (!_noTargets && UpdateTrailTexture(renderer, key)) {
        SDL_SetTextureBlendMode(_trail.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(_trail.get(), Channel(a));
        if (SDL_RenderCopy(renderer.Sdl(), _trail.get(), nullptr, nullptr) != 0)
            throw std::runtime_error("stroke trail on '" + gameObject().Name() +
                                     "' cannot be drawn: " + SDL_GetError());
        return;
    }
    // No textures to draw into: the whole trail, every frame.
    auto out = [&](Vec2 p) { return Vec2{canvas.x + p.x * scale, canvas.y + p.y * scale}; };
    TrailMesh mesh(key.halfWidth,
                   {Channel(lineColor.r), Channel(lineColor.g), Channel(lineColor.b), Channel(a)});
    // Starting from no counts makes every point new, so the full trail is built.
    std::vector<std::size_t> none;
    std::size_t index = 0;
    AddNewPoints(mesh, _kept, none, index, out);
    AddNewPoints(mesh, _strokes, none, index, out);
    DrawMesh(renderer, mesh, gameObject().Name());
}

}  // namespace engine
