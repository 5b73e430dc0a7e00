/*
 * Maps drawing given in canvas units onto whole output pixels and sends it to SDL, painting as few
 * pixels twice as it can. BeginFrame measures the output, paints the bars and marks the whole
 * canvas as waiting to be cleared. Fills and copies then pass through BeforeDraw, which clears
 * what a blended drawing would show through and takes the drawn area off the waiting region, and
 * FlushClear clears what remains. Clips are kept in canvas units and applied again after a clear,
 * which has to switch them off. Pictures come from a cache filled by decoder workers or on the
 * spot, and the frame counter decides when they leave it.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/log/FrameWork.h"
#include "engine/log/Log.h"
#include "engine/math/ReferenceCanvas.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureOrientation.h"
#include "engine/render/ScaledPictureCache.h"

namespace engine {

// A texture belongs to the renderer that made it, so this has to run while that renderer still
// exists. A TexturePtr holding null does not call it.
void TextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}
void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

namespace {

// Clamps before scaling, so a colour outside 0 to 1 saturates instead of wrapping round in eight
// bits. 0.5 gives 127.5, which rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Texture pixels of a source rectangle, at least one each way.
SDL_Rect SourceRect(const Rect& r) {
    // Without the minimum of one, a source 0.3 pixels wide would round to zero and leave nothing
    // to sample.
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            std::max(1, static_cast<int>(std::lround(r.width))),
            std::max(1, static_cast<int>(std::lround(r.height)))};
}

// Rectangles that do not meet give a width or height of zero, never a negative one, so callers can
// test for an empty result and areas add up correctly.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Takes `cut` out of a region kept as rectangles that do not overlap.
void Subtract(std::vector<Rect>& region, const Rect& cut) {
    // An empty cut must leave the region whole; splitting around it would only break rectangles
    // into more pieces.
    if (cut.width <= 0 || cut.height <= 0) return;
    std::vector<Rect> left;
    // One rectangle cut in its middle becomes four, three more than before. This is only a first
    // guess at the size, as a cut may meet several rectangles.
    left.reserve(region.size() + 3);
    for (const Rect& r : region) {
        const Rect in = Intersect(r, cut);
        if (in.width <= 0 || in.height <= 0) {
            left.push_back(r);
            continue;
        }
        // Above and below the cut across the whole width, then beside it within its band.
        if (in.y > r.y) left.push_back({r.x, r.y, r.width, in.y - r.y});
        // Taking x 2, y 3, 4 wide and 5 high out of a 10 by 10 square at 0, 0 leaves 10 by 3
        // above, 10 by 2 below, 2 by 5 on the left and 4 by 5 on the right: 80 of the 100 pixels,
        // none of them twice.
        if (in.Bottom() < r.Bottom()) left.push_back({r.x, in.Bottom(), r.width, r.Bottom() - in.Bottom()});
        if (in.x > r.x) left.push_back({r.x, in.y, in.x - r.x, in.height});
        if (in.Right() < r.Right()) left.push_back({in.Right(), in.y, r.Right() - in.Right(), in.height});
    }
    region = std::move(left);
}

// Decides whether a picture may be drawn without blending. A format with no alpha channel and no
// palette is opaque by its kind; a palette's colours can carry alpha of their own, so those
// surfaces are converted and looked at pixel by pixel.
bool IsOpaque(SDL_Surface& surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface.format->format) && surface.format->palette == nullptr) return true;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
    // Not knowing counts as not opaque: blending an opaque picture is merely slower, while copying
    // a transparent one unblended would look wrong.
    if (!rgba) return false;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch, not by width times four, because SDL may pad them. RGBA32 is in
        // byte order on every platform, so alpha is the fourth byte.
        const Uint8* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace

// The placeholder has to exist before BeginFrame, whose cache sweep compares against it. Calling
// BeginFrame here gives the scale and canvas rectangle real values before the first frame is
// drawn.
Renderer::Renderer(SDL_Renderer* renderer, Log& log, std::filesystem::path contentDir)
    : _renderer(renderer), _log(log), _contentDir(std::move(contentDir)) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Scaled copies are kept only where SDL renders in software and can also draw into textures;
    // elsewhere the pointer stays null, and each use of it checks for that.
    if (SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0)
        _scaledPictures = std::make_unique<ScaledPictureCache>(_renderer);
    _placeholder = MakePlaceholder();
    // Once here rather than lazily on the decoder's worker threads, where two could race.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    _pictureDecoder = std::make_unique<PictureDecoder>();
    BeginFrame();
}

// Listeners are called in the body, while the members are still whole; the textures owned here go
// afterwards, as the members are destroyed. The SDL renderer must outlive both steps.
Renderer::~Renderer() {
    try {
        // An exception leaving a destructor would end the program, so a failing listener is logged
        // instead.
        _closing.Invoke();
    } catch (...) {
        _log.Exception("Releasing the textures of a closing renderer failed: " +
                       DescribeException(std::current_exception()));
    }
}

// Builds a checker of 4-pixel squares: pixel 0, 0 is black, 4, 0 is magenta and 4, 4 is black
// again. Throws when SDL cannot make it, since failed loads rely on it being there.
Picture Renderer::MakePlaceholder() {
    constexpr int kSize = 16;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        throw std::runtime_error(std::string("cannot make the placeholder picture: ") + SDL_GetError());
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
    Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[y * (surface->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? magenta : black;
    TexturePtr texture(SDL_CreateTextureFromSurface(_renderer, surface.get()));
    if (!texture)
        throw std::runtime_error(std::string("cannot make the placeholder picture: ") + SDL_GetError());
    Picture picture{texture.get(), kSize, kSize};
    // Moving the owner does not change the texture's address, so the pointer already stored in the
    // picture stays good.
    _ownedTextures.push_back(std::move(texture));
    return picture;
}

// Must run before a frame's drawing. It resets clips, the painted count and the waiting region,
// and it may free pictures, so references from LoadPicture do not carry over.
void Renderer::BeginFrame() {
    int w = 0, h = 0;
    // A size that cannot be read or is zero falls back to a fixed one, which keeps the scale above
    // zero; OutputToCanvas divides by it.
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) w = 540, h = 960;
    _outputSize = {static_cast<float>(w), static_cast<float>(h)};
    // The smaller ratio makes the whole canvas fit. On a 540 by 1200 output the ratios are 0.5 and
    // 0.625, so the canvas is 540 by 960 with bars of 120 above and below.
    _scale = std::min(_outputSize.x / kReferenceCanvasSize.x, _outputSize.y / kReferenceCanvasSize.y);
    float cw = kReferenceCanvasSize.x * _scale, ch = kReferenceCanvasSize.y * _scale;
    _canvasOnOutput = {(_outputSize.x - cw) / 2, (_outputSize.y - ch) / 2, cw, ch};
    // Clips left over from the last frame go before the first ApplyClip below, which would
    // otherwise use them.
    _clips.clear();
    _painted = 0;
    ++_frame;
    DropUnusedPictures();
    if (_scaledPictures) _scaledPictures->NextFrame();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Black bars where the canvas does not reach; the canvas is cleared as it is drawn on.
    const Rect canvas = Snap(_canvasOnOutput);
    // The waiting region is borrowed for the bars: the whole output less the canvas is filled
    // black, then the region is set to the canvas alone.
    _pendingClear.assign(1, {0, 0, _outputSize.x, _outputSize.y});
    Subtract(_pendingClear, canvas);
    FillPending({0, 0, _outputSize.x, _outputSize.y}, Color::Black());
    _pendingClear.assign(1, canvas);
    // Starts again from the set colour, as a full-canvas fill in the last frame may have replaced
    // it.
    _frameClearColor = _clearColor;
    ApplyClip();
}

Rect Renderer::Snap(const Rect& output) {
    // Whole pixels, so that rectangles sharing an edge neither overlap nor leave a seam between them.
    const float x0 = std::round(output.x), y0 = std::round(output.y);
    // The size comes from the rounded edges, not from rounding the width. From 0.4 with a width of
    // 10.2 the right edge is 10.6, giving 0 to 11, just where a neighbour starting at 10.6 begins.
    return {x0, y0, std::round(output.Right()) - x0, std::round(output.Bottom()) - y0};
}

Rect Renderer::PaintedArea(const Rect& canvasRect) const {
    Rect area = Intersect(Snap(CanvasToOutput(canvasRect)), Snap(_canvasOnOutput));
    if (!_clips.empty()) area = Intersect(area, ClipOnOutput());
    return area;
}

// Only takes the area off the waiting region; it draws nothing and adds nothing to the painted
// count. Pixels the caller then fails to paint keep whatever the output held before.
void Renderer::PaintsOpaque(const Rect& canvasRect) {
    if (!_pendingClear.empty()) Subtract(_pendingClear, PaintedArea(canvasRect));
}

// Must come before the draw call and before the draw colour and blend mode are set, because a
// clear made here changes both.
void Renderer::BeforeDraw(const Rect& area, bool opaque) {
    _painted += static_cast<double>(area.width) * area.height;
    if (_pendingClear.empty()) return;
    // What shows through a blended drawing must be cleared first; an opaque one covers it.
    if (!opaque) FillPending(area, _frameClearColor);
    Subtract(_pendingClear, area);
    // A patchwork of small pieces costs more to track than to clear.
    if (_pendingClear.size() > 32) FlushClear();
}

// Fills the parts of the waiting region inside the area but leaves them in the region, so the
// caller has to remove them or they would be cleared again.
void Renderer::FillPending(const Rect& area, Color color) {
    std::vector<SDL_FRect> fills;
    for (const Rect& pending : _pendingClear) {
        const Rect piece = Intersect(pending, area);
        if (piece.width > 0 && piece.height > 0) {
            fills.push_back(ToSdl(piece));
            _painted += static_cast<double>(piece.width) * piece.height;
        }
    }
    if (fills.empty()) return;
    // Waiting pieces may lie outside the current clip, or in the bars, so clipping is off for the
    // fill and put back by ApplyClip.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), 255);
    SDL_RenderFillRectsF(_renderer, fills.data(), static_cast<int>(fills.size()));
    ApplyClip();
}

void Renderer::FlushClear() {
    FillPending({0, 0, _outputSize.x, _outputSize.y}, _frameClearColor);
    // With the region empty, later drawings in the frame skip the bookkeeping and are only
    // counted.
    _pendingClear.clear();
}

// The inverse of CanvasToOutput for a point. With a scale of 0.5 and the canvas starting at 0,
// 120, output point 100, 220 is canvas point 200, 200. Points in the bars give coordinates outside
// the canvas.
Vec2 Renderer::OutputToCanvas(Vec2 p) const {
    return {(p.x - _canvasOnOutput.x) / _scale, (p.y - _canvasOnOutput.y) / _scale};
}

Rect Renderer::CanvasToOutput(const Rect& r) const {
    return {_canvasOnOutput.x + r.x * _scale, _canvasOnOutput.y + r.y * _scale, r.width * _scale,
            r.height * _scale};
}

void Renderer::FillRect(const Rect& canvasRect, Color color) {
    if (color.a <= 0) return;
    const Rect area = PaintedArea(canvasRect);
    // A background under everything: whatever covers it later paints its pixels only once.
    if (color.a >= 1 && _pendingClear.size() == 1 && _pendingClear[0] == Snap(_canvasOnOutput) &&
        Intersect(area, _pendingClear[0]) == _pendingClear[0]) {
        // Nothing is painted or counted yet. The canvas stays waiting, so a second full fill can
        // replace this colour in turn; a clip smaller than the canvas fails the test above and
        // paints normally.
        _frameClearColor = color;
        return;
    }
    BeforeDraw(area, color.a >= 1);
    // Opaque fills need no blending, which the software renderer does per pixel at many times the cost.
    SDL_SetRenderDrawBlendMode(_renderer, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_FRect r = ToSdl(Snap(CanvasToOutput(canvasRect)));
    SDL_RenderFillRectF(_renderer, &r);
}

void Renderer::DrawTexture(SDL_Texture* texture, const Rect* sourcePixels, const Rect& canvasRect, Color tint,
                           bool blend, int rotation) {
    // A faded tint needs blending even for a texture the caller calls opaque.
    Copy(texture, sourcePixels, canvasRect, tint, blend || tint.a < 1, rotation);
}

void Renderer::DrawPicture(const Picture& picture, const Rect* sourcePixels, const Rect& canvasRect,
                           Color tint) {
    // Blending an opaque picture changes nothing but costs a lot on the software renderer.
    const bool blend = !(picture.opaque && tint.a >= 1);
    // So does scaling while blending: a picture shown at one size is scaled once. Fading ones (the alpha
    // changes every frame) are drawn as they are.
    if (_scaledPictures && blend && tint.a >= 1 && picture.texture) {
        // Measured with the same snapping Copy uses, so the scaled texture matches its destination
        // pixel for pixel and is not scaled a second time.
        const Rect shown = Snap(CanvasToOutput(canvasRect));
        const SDL_Rect source =
            sourcePixels ? SourceRect(*sourcePixels) : SDL_Rect{0, 0, picture.width, picture.height};
        const int width = static_cast<int>(shown.width), height = static_cast<int>(shown.height);
        if (width > 0 && height > 0 && (width != source.w || height != source.h)) {
            // Packs the tint as red, green, blue from the high byte down: 1, 0.5, 0 becomes
            // 0xFF8000. It goes to the cache, so the copy below is drawn with white and is not
            // tinted twice.
            const std::uint32_t rgb =
                std::uint32_t{Channel(tint.r)} << 16 | std::uint32_t{Channel(tint.g)} << 8 | Channel(tint.b);
            if (SDL_Texture* scaled = _scaledPictures->Get(picture.texture, source, width, height, rgb)) {
                Copy(scaled, nullptr, canvasRect, Color::White(), true);
                return;
            }
        }
    }
    // Also reached when the cache gives no scaled texture; SDL then scales while it draws.
    Copy(picture.texture, sourcePixels, canvasRect, tint, blend);
}

void Renderer::Copy(SDL_Texture* texture, const Rect* sourcePixels, const Rect& canvasRect, Color tint,
                    bool blend, int rotation) {
    // Leaves before BeforeDraw, so a drawing that shows nothing neither clears the canvas nor
    // counts as painted.
    if (!texture || tint.a <= 0) return;
    // Brings negative and large angles into 0 to 359: -90 becomes 270 and 450 becomes 90.
    rotation = ((rotation % 360) + 360) % 360;
    // A turned texture is rasterised on its own terms: it is not counted on to cover its rectangle.
    BeforeDraw(PaintedArea(canvasRect), !blend && rotation == 0);
    // SDL keeps these settings on the texture between draws, so all three are set each time;
    // otherwise the last user's tint or fade would show.
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_FRect dst = ToSdl(rotation == 0 ? Snap(CanvasToOutput(canvasRect)) : CanvasToOutput(canvasRect));
    SDL_Rect src{};
    if (sourcePixels) src = SourceRect(*sourcePixels);
    const SDL_Rect* source = sourcePixels ? &src : nullptr;
    if (rotation == 0) {
        SDL_RenderCopyF(_renderer, texture, source, &dst);
        return;
    }
    if (rotation == 90 || rotation == 270) {
        // Turned a quarter, the texture's width runs down the rectangle.
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        // Swaps the sides about the same centre. A 200 by 100 rectangle at 0, 0 becomes 100 by 200
        // at 50, -50, which covers the original again once turned.
        dst = {cx - dst.h / 2, cy - dst.w / 2, dst.h, dst.w};
    }
    SDL_RenderCopyExF(_renderer, texture, source, &dst, rotation, nullptr, SDL_FLIP_NONE);
}

std::size_t Renderer::ScaledPictures() const {
    return _scaledPictures ? _scaledPictures->Size() : 0;
}

// Stores the clip already cut down by the one around it, so the top of the stack is the whole
// answer. An outer clip from 0 to 100 and an inner from 80 to 150 leave 80 to 100. One that misses
// is still pushed, at zero size, to keep pushes and pops paired.
void Renderer::PushClip(const Rect& canvasRect) {
    Rect clip = canvasRect;
    {
        const Rect outer =
            _clips.empty() ? Rect{0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y} : _clips.back();
        float x0 = std::max(outer.x, clip.x), y0 = std::max(outer.y, clip.y);
        float x1 = std::min(outer.Right(), clip.Right()), y1 = std::min(outer.Bottom(), clip.Bottom());
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    _clips.push_back(clip);
    ApplyClip();
}

void Renderer::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
    ApplyClip();
}

// Needs at least one clip on the stack; both callers check first.
Rect Renderer::ClipOnOutput() const {
    Rect o = CanvasToOutput(_clips.back());
    Rect r{std::floor(o.x), std::floor(o.y), std::ceil(o.width), std::ceil(o.height)};
    if (r.width <= 0 || r.height <= 0) r = {0, 0, 0, 0};
    return r;
}

void Renderer::ApplyClip() {
    // Nothing is drawn outside the canvas: in a window wider or taller than it, what lies off the canvas
    // (a carousel's side cards) must not spill into the bars.
    const Rect o = _clips.empty() ? Snap(_canvasOnOutput) : ClipOnOutput();
    SDL_Rect r{static_cast<int>(o.x), static_cast<int>(o.y), static_cast<int>(o.width),
               static_cast<int>(o.height)};
    SDL_RenderSetClipRect(_renderer, &r);
}

// Looks in the cache first, then either hands the file to a worker or loads it now. The reference
// stays good while other pictures are added, since an unordered_map does not move its elements.
const Picture& Renderer::LoadPicture(const std::string& contentPath) {
    auto found = _pictures.find(contentPath);
    if (found != _pictures.end()) {
        // Asking for a picture is what counts as using it; a caller that keeps a copy without
        // asking again does not hold the texture in the cache.
        found->second.lastFrame = _frame;
        return found->second.picture;
    }
    if (_gathering && !contentPath.empty()) {
        // The placeholder is not stored under this path, so asking again once gathering is off
        // takes the decoded picture.
        _pictureDecoder->Start(contentPath, _contentDir / contentPath);
        ++_gathered;
        return _placeholder;
    }
    Picture picture = _placeholder;
    if (contentPath.empty()) {
        _log.Error("A picture was asked for with an empty path");
    } else {
        // Waiting for a worker's decode, or decoding here when none started it.
        const FrameWork work("picture decode", contentPath);
        std::optional<PictureDecoder::Decoded> decoded = _pictureDecoder->Take(contentPath);
        if (!decoded) decoded = LoadUprightPicture(_contentDir / contentPath);
        picture = MakePicture(contentPath, *decoded);
    }
    // A failed load is cached too, as the placeholder, so the file is not tried again and its
    // error not repeated in each frame.
    return _pictures.emplace(contentPath, CachedPicture{picture, _frame}).first->second.picture;
}

Picture Renderer::MakePicture(const std::string& contentPath, const PictureDecoder::Decoded& decoded) {
    if (!decoded.warning.empty()) _log.Warning("Picture '" + contentPath + "' " + decoded.warning);
    SDL_Surface* surface = decoded.surface.get();
    if (!surface) {
        _log.Error("Picture '" + contentPath + "' cannot be loaded from '" +
                   (_contentDir / contentPath).string() + "': " + decoded.error);
        return _placeholder;
    }
    const bool opaque = IsOpaque(*surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!texture) {
        _log.Error("Picture '" + contentPath + "' cannot be made a texture: " + SDL_GetError());
        return _placeholder;
    }
    // The texture has its own copy of the pixels, so the decoded surface may go after this; only
    // the texture needs an owner.
    _ownedTextures.emplace_back(texture);
    return {texture, surface->w, surface->h, opaque};
}

void Renderer::PreparePictures(const std::vector<std::string>& contentPaths) {
    for (const std::string& path : contentPaths)
        if (!path.empty() && !_pictures.contains(path)) _pictureDecoder->Start(path, _contentDir / path);
}

void Renderer::DropUnusedPictures() {
    for (auto it = _pictures.begin(); it != _pictures.end();) {
        SDL_Texture* texture = it->second.picture.texture;
        // A picture last asked for in frame 100 is kept up to frame 700 and dropped as frame 701
        // begins. Failed pictures share the one placeholder texture, so freeing it for one would
        // take it from the others.
        if (it->second.lastFrame + KeepPictureFrames >= _frame || texture == _placeholder.texture) {
            ++it;
            continue;
        }
        // Scaled copies are keyed by their source texture, whose address a later texture may take.
        if (_scaledPictures) _scaledPictures->Forget(texture);
        std::erase_if(_ownedTextures, [texture](const TexturePtr& t) { return t.get() == texture; });
        it = _pictures.erase(it);
    }
}

// Picture copies and references handed out earlier must not be drawn after this, as their textures
// are freed. Failed paths are forgotten as well and will be tried again. The placeholder alone
// survives.
void Renderer::ClearPictureCache() {
    _pictures.clear();
    _pictureDecoder->Clear();
    if (_scaledPictures) _scaledPictures->Clear();
    SDL_Texture* keep = _placeholder.texture;
    std::erase_if(_ownedTextures, [keep](const TexturePtr& t) { return t.get() != keep; });
}

void Renderer::SaveScreenshot(const std::filesystem::path& file) const {
    int w = static_cast<int>(_outputSize.x), h = static_cast<int>(_outputSize.y);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        throw std::runtime_error("cannot take a screenshot for '" + file.string() + "': " + SDL_GetError());
    try {
        // ReadPixels does not know the file, so its error is caught and thrown again with the name
        // added.
        ReadPixels(static_cast<std::uint8_t*>(surface->pixels), surface->pitch);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " for '" + file.string() + "'");
    }
    // A bare file name has no folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error("cannot write screenshot '" + file.string() + "': " + IMG_GetError());
}

// The buffer must hold pitch times the output height in bytes. Canvas still waiting to be cleared
// shows its old contents, so the frame should be ended first.
void Renderer::ReadPixels(std::uint8_t* rgba, int pitch) const {
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, pitch) != 0)
        throw std::runtime_error(std::string("cannot read the screen: ") + SDL_GetError());
}

Color Renderer::ReadCanvasPixel(Vec2 canvasPoint) const {
    Rect o = CanvasToOutput({canvasPoint.x, canvasPoint.y, 0, 0});
    // Cuts off fractions rather than rounding: canvas x 101 at a scale of 0.5 with no offset is
    // 50.5 and reads pixel 50.
    SDL_Rect r{static_cast<int>(o.x), static_cast<int>(o.y), 1, 1};
    // Starting from zeros means a read that fails gives transparent black.
    Uint8 px[4] = {0, 0, 0, 0};
    SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    const auto unit = [](Uint8 channel) { return static_cast<float>(channel) / 255.0f; };
    return {unit(px[0]), unit(px[1]), unit(px[2]), unit(px[3])};
}

}  // namespace engine
