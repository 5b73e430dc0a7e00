// engine/render: drawing on the 1080 x 1920 reference canvas, letterboxed into the output. The
// Renderer maps canvas units to output pixels (on whole pixels), fills, draws textures and cached
// content pictures, clips, clears only the canvas no opaque drawing covers (a full-canvas opaque fill
// drawn first becomes the colour it clears to), and reads pixels and screenshots back; it raises Closing
// as it goes, so whoever made textures with it releases them in time. On the software renderer a
// ScaledPictureCache keeps pictures scaled to the size they are drawn at.
// Configured by the SDL renderer it draws with (the platform's) and the content folder of pictures.
// Depends on log, math, events, SDL2 and SDL2_image; nothing of the engine's objects.

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/events/Event.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/render/PictureDecoder.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Log;

class ScaledPictureCache;

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const;
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A picture loaded from the content folder, with its size in pixels.
struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque: drawn without blending unless faded
};

// Draws on the 1080 x 1920 reference canvas, letterboxed into whatever the output is: a window's
// renderer or, headless, a software renderer on an offscreen surface. Everything is given in canvas
// units and mapped to output pixels here, so input and drawing share one mapping. Whoever makes
// textures with it listens to Closing, so that they go first whatever outlives whom.
class Renderer {
public:
    // Not owning: the platform owns the SDL renderer.
    Renderer(SDL_Renderer* renderer, Log& log, std::filesystem::path contentDir);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    SDL_Renderer* Sdl() const { return _renderer; }
    // Raised as this renderer goes away, while its SDL renderer still exists: every texture made with
    // it must be destroyed now (SDL frees them with the renderer behind their owners' backs).
    Event<>& Closing() { return _closing; }
    Log& GetLog() const { return _log; }
    const std::filesystem::path& ContentDir() const { return _contentDir; }

    // Measures the output and paints the letterbox bars black. The canvas is cleared to the clear colour
    // only where no opaque drawing covers it, so that no pixel is painted twice: a blended drawing has
    // the part of the canvas under it cleared first, and EndFrame clears what nothing drew on.
    void BeginFrame();
    void EndFrame() { FlushClear(); }
    // Clears the canvas now if it still waits to be: whoever draws on Sdl() directly calls it first.
    void FlushClear();
    void SetClearColor(Color color) { _clearColor = color; }

    // Output pixels per canvas unit, and where the canvas sits on the output.
    float Scale() const { return _scale; }
    Rect CanvasOnOutput() const { return _canvasOnOutput; }
    Vec2 OutputSize() const { return _outputSize; }
    Vec2 OutputToCanvas(Vec2 outputPixels) const;
    Rect CanvasToOutput(const Rect& canvas) const;

    // Says that what is drawn next paints every pixel of the canvas rectangle opaquely (a video surface's
    // picture and bars together): the canvas is not cleared there.
    void PaintsOpaque(const Rect& canvasRect);
    void FillRect(const Rect& canvasRect, Color color);
    // Draws part of a texture (source in texture pixels; null for all of it) into a canvas rectangle.
    // `blend` false draws opaque textures (video frames) without the per-pixel blending cost. A
    // clockwise `rotation` in degrees turns the picture about the rectangle's centre: the texture is
    // drawn into the rectangle turned the other way, so that it fills `canvasRect` once turned.
    void DrawTexture(SDL_Texture* texture, const Rect* sourcePixels, const Rect& canvasRect, Color tint,
                     bool blend = true, int rotation = 0);
    void DrawPicture(const Picture& picture, const Rect* sourcePixels, const Rect& canvasRect, Color tint);

    // Output pixels painted since BeginFrame, bars and clears included (clipped, not counting what is
    // drawn outside the output): with no overdraw it is the output's area.
    double PaintedPixels() const { return _painted; }

    // Pictures kept scaled to the size they are drawn at (software renderers; see ScaledPictureCache).
    std::size_t ScaledPictures() const;

    // Clip drawing to a canvas rectangle; nested clips intersect. Pop restores the previous one.
    void PushClip(const Rect& canvasRect);
    void PopClip();

    // A picture not drawn for this many frames leaves the cache (its texture is freed), so a long session
    // holds the pictures of the screens in use, not of every screen seen since the start.
    static constexpr std::uint64_t KeepPictureFrames = 600;

    // A picture from the content folder, cached; valid until the next frame begins. A missing or
    // unreadable file logs one error naming the path and gives the placeholder picture (a magenta and
    // black checker), never null.
    const Picture& LoadPicture(const std::string& contentPath);
    // Starts decoding these pictures on worker threads (a scene about to be shown), so that their first
    // LoadPicture only makes the texture, waiting for a decode still running. Cached ones are skipped.
    void PreparePictures(const std::vector<std::string>& contentPaths);
    // While gathering, a picture not cached starts decoding on a worker and is given as the placeholder
    // for now, so that a frame meeting several new pictures decodes them together and is then drawn
    // again (TakeGathered counts them).
    void GatherNewPictures(bool on) { _gathering = on; }
    std::size_t TakeGathered() { return std::exchange(_gathered, 0); }
    bool IsPlaceholder(const Picture& picture) const { return picture.texture == _placeholder.texture; }
    // Forgets cached pictures (after content changed on disk).
    void ClearPictureCache();
    std::size_t CachedPictureCount() const { return _pictures.size(); }

    // Writes what the output shows now as a PNG; throws std::runtime_error naming the file on failure.
    void SaveScreenshot(const std::filesystem::path& file) const;
    // Copies what the output shows now into `rgba` (OutputSize() pixels, RGBA bytes, rows `pitch` bytes
    // apart): the pixels a screenshot holds. Throws std::runtime_error with SDL's reason.
    void ReadPixels(std::uint8_t* rgba, int pitch) const;
    // Reads one output pixel at a canvas point (tests check colours at known places).
    Color ReadCanvasPixel(Vec2 canvasPoint) const;

private:
    // The picture file's surface, turned upright by its Exif orientation; null after logging why not.
    void ApplyClip();
    void Copy(SDL_Texture* texture, const Rect* sourcePixels, const Rect& canvasRect, Color tint, bool blend,
              int rotation = 0);
    // Before a drawing that paints `area` (output pixels): under a blended one the canvas is cleared.
    void BeforeDraw(const Rect& area, bool opaque);
    void FillPending(const Rect& area, Color color);
    // The output pixels a drawing into the canvas rectangle paints: whole pixels, clipped.
    Rect PaintedArea(const Rect& canvasRect) const;
    Rect ClipOnOutput() const;
    static Rect Snap(const Rect& output);
    Picture MakePlaceholder();
    // The texture of a decoded picture; the placeholder, after logging why, when there is none.
    Picture MakePicture(const std::string& contentPath, const PictureDecoder::Decoded& decoded);

    SDL_Renderer* _renderer;
    Log& _log;
    std::filesystem::path _contentDir;
    float _scale = 1;
    Rect _canvasOnOutput;
    Vec2 _outputSize;
    Color _clearColor = Color::Hex(0x101018);
    // What the canvas still to be cleared is cleared to this frame: an opaque fill of the whole canvas
    // drawn before anything else takes the clear colour's place rather than painting it all now.
    Color _frameClearColor = _clearColor;
    std::vector<Rect> _pendingClear;  // output pixels of the canvas not yet cleared nor drawn on
    double _painted = 0;
    std::vector<Rect> _clips;
    struct CachedPicture {
        Picture picture;
        std::uint64_t lastFrame = 0;
    };
    // Frees the cached pictures not drawn for KeepPictureFrames; a placeholder stays, so its file's
    // error is logged once.
    void DropUnusedPictures();

    std::unordered_map<std::string, CachedPicture> _pictures;
    std::uint64_t _frame = 0;
    std::vector<TexturePtr> _ownedTextures;
    Picture _placeholder;
    // Software renderers only: pictures drawn blended at another size are scaled once and kept.
    std::unique_ptr<ScaledPictureCache> _scaledPictures;
    std::unique_ptr<PictureDecoder> _pictureDecoder;
    bool _gathering = false;
    std::size_t _gathered = 0;
    Event<> _closing;
};

}  // namespace engine
