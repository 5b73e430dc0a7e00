#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/math/ReferenceCanvas.h"

namespace engine {

void TextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}
void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

bool IsOpaque(SDL_Surface& surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface.format->format) && surface.format->palette == nullptr) return true;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, Log& log, std::filesystem::path contentDir)
    : _renderer(renderer), _log(log), _contentDir(std::move(contentDir)) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _placeholder = MakePlaceholder();
    BeginFrame();
}

Renderer::~Renderer() {
    try {
        _closing.Invoke();
    } catch (...) {
        _log.Exception("Releasing the textures of a closing renderer failed: " +
                       DescribeException(std::current_exception()));
    }
}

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
    _ownedTextures.push_back(std::move(texture));
    return picture;
}

void Renderer::BeginFrame() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) w = 540, h = 960;
    _outputSize = {static_cast<float>(w), static_cast<float>(h)};
    _scale = std::min(_outputSize.x / kReferenceCanvasSize.x, _outputSize.y / kReferenceCanvasSize.y);
    float cw = kReferenceCanvasSize.x * _scale, ch = kReferenceCanvasSize.y * _scale;
    _canvasOnOutput = {(_outputSize.x - cw) / 2, (_outputSize.y - ch) / 2, cw, ch};
    _clips.clear();
    _painted = 0;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Black bars where the canvas does not reach, then the canvas itself: every pixel is painted once.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_FRect bars[2];
    if (_canvasOnOutput.x > 0) {
        bars[0] = {0, 0, _canvasOnOutput.x, static_cast<float>(h)};
        bars[1] = {_canvasOnOutput.Right(), 0, static_cast<float>(w) - _canvasOnOutput.Right(),
                   static_cast<float>(h)};
        SDL_RenderFillRectsF(_renderer, bars, 2);
        _painted += (static_cast<double>(w) - _canvasOnOutput.width) * h;
    } else if (_canvasOnOutput.y > 0) {
        bars[0] = {0, 0, static_cast<float>(w), _canvasOnOutput.y};
        bars[1] = {0, _canvasOnOutput.Bottom(), static_cast<float>(w),
                   static_cast<float>(h) - _canvasOnOutput.Bottom()};
        SDL_RenderFillRectsF(_renderer, bars, 2);
        _painted += (static_cast<double>(h) - _canvasOnOutput.height) * w;
    }
    _clearPending = true;
}

bool Renderer::CoversCanvas(const Rect& canvasRect) const {
    // Within half a pixel of the canvas edges: the rasteriser fills those pixels either way.
    const Rect o = CanvasToOutput(canvasRect);
    const Rect& c = _canvasOnOutput;
    constexpr float Slack = 0.5f;
    if (o.x > c.x + Slack || o.y > c.y + Slack || o.Right() < c.Right() - Slack ||
        o.Bottom() < c.Bottom() - Slack)
        return false;
    // A clip narrower than the canvas leaves the rest of it unpainted.
    for (const Rect& clip : _clips)
        if (clip.x > 0 || clip.y > 0 || clip.Right() < kReferenceCanvasSize.x ||
            clip.Bottom() < kReferenceCanvasSize.y)
            return false;
    return true;
}

void Renderer::CountPainted(const Rect& o) {
    float x0 = std::max(0.0f, o.x), y0 = std::max(0.0f, o.y);
    float x1 = std::min(_outputSize.x, o.Right()), y1 = std::min(_outputSize.y, o.Bottom());
    if (!_clips.empty()) {
        const Rect c = CanvasToOutput(_clips.back());
        x0 = std::max(x0, c.x), y0 = std::max(y0, c.y);
        x1 = std::min(x1, c.Right()), y1 = std::min(y1, c.Bottom());
    }
    if (x1 > x0 && y1 > y0) _painted += static_cast<double>(x1 - x0) * (y1 - y0);
}

void Renderer::PaintsOpaque(const Rect& canvasRect) {
    if (_clearPending && CoversCanvas(canvasRect)) _clearPending = false;
}

void Renderer::BeforeDraw(const Rect& canvasRect, bool opaque) {
    if (!_clearPending) return;
    if (opaque && CoversCanvas(canvasRect)) {
        _clearPending = false;
        return;
    }
    FlushClear();
}

void Renderer::FlushClear() {
    if (!_clearPending) return;
    _clearPending = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Channel(_clearColor.r), Channel(_clearColor.g), Channel(_clearColor.b),
                           255);
    SDL_FRect canvas = ToSdl(_canvasOnOutput);
    SDL_RenderFillRectF(_renderer, &canvas);
    _painted += static_cast<double>(_canvasOnOutput.width) * _canvasOnOutput.height;
    ApplyClip();
}

Vec2 Renderer::OutputToCanvas(Vec2 p) const {
    return {(p.x - _canvasOnOutput.x) / _scale, (p.y - _canvasOnOutput.y) / _scale};
}

Rect Renderer::CanvasToOutput(const Rect& r) const {
    return {_canvasOnOutput.x + r.x * _scale, _canvasOnOutput.y + r.y * _scale, r.width * _scale,
            r.height * _scale};
}

void Renderer::FillRect(const Rect& canvasRect, Color color) {
    if (color.a <= 0) return;
    BeforeDraw(canvasRect, color.a >= 1);
    // Opaque fills need no blending, which the software renderer does per pixel at many times the cost.
    SDL_SetRenderDrawBlendMode(_renderer, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    const Rect output = CanvasToOutput(canvasRect);
    CountPainted(output);
    SDL_FRect r = ToSdl(output);
    SDL_RenderFillRectF(_renderer, &r);
}

void Renderer::DrawTexture(SDL_Texture* texture, const Rect* sourcePixels, const Rect& canvasRect, Color tint,
                           bool blend, int rotation) {
    Copy(texture, sourcePixels, canvasRect, tint, blend || tint.a < 1, rotation);
}

void Renderer::DrawPicture(const Picture& picture, const Rect* sourcePixels, const Rect& canvasRect,
                           Color tint) {
    // Blending an opaque picture changes nothing but costs a lot on the software renderer.
    Copy(picture.texture, sourcePixels, canvasRect, tint, !(picture.opaque && tint.a >= 1));
}

void Renderer::Copy(SDL_Texture* texture, const Rect* sourcePixels, const Rect& canvasRect, Color tint,
                    bool blend, int rotation) {
    if (!texture || tint.a <= 0) return;
    BeforeDraw(canvasRect, !blend);
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    CountPainted(CanvasToOutput(canvasRect));
    SDL_FRect dst = ToSdl(CanvasToOutput(canvasRect));
    SDL_Rect src{};
    if (sourcePixels)
        src = {static_cast<int>(std::lround(sourcePixels->x)), static_cast<int>(std::lround(sourcePixels->y)),
               std::max(1, static_cast<int>(std::lround(sourcePixels->width))),
               std::max(1, static_cast<int>(std::lround(sourcePixels->height)))};
    const SDL_Rect* source = sourcePixels ? &src : nullptr;
    rotation = ((rotation % 360) + 360) % 360;
    if (rotation == 0) {
        SDL_RenderCopyF(_renderer, texture, source, &dst);
        return;
    }
    if (rotation == 90 || rotation == 270) {
        // Turned a quarter, the texture's width runs down the rectangle.
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        dst = {cx - dst.h / 2, cy - dst.w / 2, dst.h, dst.w};
    }
    SDL_RenderCopyExF(_renderer, texture, source, &dst, rotation, nullptr, SDL_FLIP_NONE);
}

void Renderer::PushClip(const Rect& canvasRect) {
    Rect clip = canvasRect;
    if (!_clips.empty()) {
        const Rect& outer = _clips.back();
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

void Renderer::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    Rect o = CanvasToOutput(_clips.back());
    SDL_Rect r{static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
               static_cast<int>(std::ceil(o.width)), static_cast<int>(std::ceil(o.height))};
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    SDL_RenderSetClipRect(_renderer, &r);
}

const Picture& Renderer::LoadPicture(const std::string& contentPath) {
    auto found = _pictures.find(contentPath);
    if (found != _pictures.end()) return found->second;
    std::filesystem::path file = _contentDir / contentPath;
    Picture picture = _placeholder;
    if (contentPath.empty()) {
        _log.Error("A picture was asked for with an empty path");
    } else if (SurfacePtr surface{IMG_Load(file.string().c_str())}) {
        bool opaque = IsOpaque(*surface);
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface.get())) {
            picture = {texture, surface->w, surface->h, opaque};
            _ownedTextures.emplace_back(texture);
        } else {
            _log.Error("Picture '" + contentPath + "' cannot be made a texture: " + SDL_GetError());
        }
    } else {
        _log.Error("Picture '" + contentPath + "' cannot be loaded from '" + file.string() +
                   "': " + IMG_GetError());
    }
    return _pictures.emplace(contentPath, picture).first->second;
}

void Renderer::ClearPictureCache() {
    _pictures.clear();
    SDL_Texture* keep = _placeholder.texture;
    std::erase_if(_ownedTextures, [keep](const TexturePtr& t) { return t.get() != keep; });
}

void Renderer::SaveScreenshot(const std::filesystem::path& file) const {
    int w = static_cast<int>(_outputSize.x), h = static_cast<int>(_outputSize.y);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        throw std::runtime_error("cannot take a screenshot for '" + file.string() + "': " + SDL_GetError());
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0)
        throw std::runtime_error("cannot read the screen for '" + file.string() + "': " + SDL_GetError());
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error("cannot write screenshot '" + file.string() + "': " + IMG_GetError());
}

Color Renderer::ReadCanvasPixel(Vec2 canvasPoint) const {
    Rect o = CanvasToOutput({canvasPoint.x, canvasPoint.y, 0, 0});
    SDL_Rect r{static_cast<int>(o.x), static_cast<int>(o.y), 1, 1};
    Uint8 px[4] = {0, 0, 0, 0};
    SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

}  // namespace engine
