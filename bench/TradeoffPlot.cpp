/*
 * Plots recognition thresholds as a curve and saves it as a PNG, drawing into a surface in memory
 * with SDL's software renderer, so no window is needed. WriteTradeoffPlot creates the surface,
 * font and renderer and lends them to a Plot, which turns shares into pixels and draws text and
 * shapes. The background and Axes go down first, then the curve's lines, then dots and labels, so
 * later marks cover earlier ones. Inside keeps the curve to the part of the plane the axes span.
 */
#include "bench/TradeoffPlot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/text/TextSystem.h"

namespace bench {

namespace {

// With these margins the plane takes 850 by 510 pixels: 1000 - 110 - 40 across and 700 - 100 - 90
// down.
constexpr int kWidth = 1000, kHeight = 700;
constexpr int kLeft = 110, kRight = 40, kTop = 100, kBottom = 90;
// The part of the plane worth looking at: past 10% of other shapes accepted, or under 90% recognised,
// no author would set a threshold.
constexpr double kMaxOthers = 0.10, kMinRecognised = 0.90;
// Steps, not lines: five steps give six grid lines an axis, 2% apart, so the labels need no
// decimals.
constexpr int kTicks = 5;

// Borrows its three pointers; WriteTradeoffPlot owns what they point to and must outlive any use
// of them.
struct Plot {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;

    // Nothing is clamped here or in Y: a share beyond the axis lands in the margin or off the
    // picture. 0.05 gives 110 + 425 = 535.
    int X(double others) const {
        return kLeft + static_cast<int>(std::lround(others / kMaxOthers * (kWidth - kLeft - kRight)));
    }
    // Subtracts from the bottom edge because SDL's y grows downwards: 0.98 is 80% of the way up,
    // so 610 - 408 = 202.
    int Y(double recognised) const {
        return kHeight - kBottom -
               static_cast<int>(std::lround((recognised - kMinRecognised) / (1 - kMinRecognised) *
                                            (kHeight - kTop - kBottom)));
    }
    void Colour(Uint8 r, Uint8 g, Uint8 b) const { SDL_SetRenderDrawColor(renderer, r, g, b, 255); }
    // `y` is the top of the text, and `centred` affects x only. Text that cannot be rendered is
    // left out without failing the plot.
    void Text(const std::string& text, int x, int y, SDL_Color colour, bool centred = false) const {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
        if (!rendered) return;
        SDL_Rect at{centred ? x - rendered->w / 2 : x, y, rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, surface, &at);
        SDL_FreeSurface(rendered);
    }
    // Dot and Ring paint in the renderer's current colour, so call Colour first.
    void Dot(int x, int y, int radius) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius) SDL_RenderDrawPoint(renderer, x + dx, y + dy);
    }
    // Three circles a pixel apart make the line thick: radius 10 covers 10 to 12, clear of the dot
    // of radius 4 inside it.
    void Ring(int x, int y, int radius) const {
        for (int a = 0; a < 360; ++a) {
            const double r = a * M_PI / 180;
            for (int w = 0; w < 3; ++w)
                SDL_RenderDrawPoint(renderer, x + static_cast<int>(std::lround((radius + w) * std::cos(r))),
                                    y + static_cast<int>(std::lround((radius + w) * std::sin(r))));
        }
    }
};

std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100);
    return text;
}

// Both limits are inclusive, so points lying exactly on the plot's edge are drawn.
bool Inside(const TradeoffPoint& p) {
    return p.othersAccepted <= kMaxOthers && p.recognised >= kMinRecognised;
}

void Axes(const Plot& plot) {
    const SDL_Color ink{40, 40, 48, 255};
    // The goal: at most 5% of other shapes accepted, at least 98% recognised.
    plot.Colour(222, 242, 224);
    // Comes to 425 by 102 pixels from (110, 100), filled before the grid so that the lines stay
    // visible across it.
    const SDL_Rect goal{plot.X(0), plot.Y(1.0), plot.X(0.05) - plot.X(0), plot.Y(0.98) - plot.Y(1.0)};
    SDL_RenderFillRect(plot.renderer, &goal);
    plot.Text("goal", plot.X(0.05) + 6, plot.Y(1.0) + 2, {60, 140, 70, 255});
    for (int i = 0; i <= kTicks; ++i) {
        const double others = kMaxOthers * i / kTicks;
        plot.Colour(225, 225, 230);
        SDL_RenderDrawLine(plot.renderer, plot.X(others), plot.Y(kMinRecognised), plot.X(others), plot.Y(1));
        plot.Text(Percent(others), plot.X(others), plot.Y(kMinRecognised) + 8, ink, true);
    }
    for (int i = 0; i <= kTicks; ++i) {
        const double recognised = kMinRecognised + (1 - kMinRecognised) * i / kTicks;
        plot.Colour(225, 225, 230);
        SDL_RenderDrawLine(plot.renderer, plot.X(0), plot.Y(recognised), plot.X(kMaxOthers),
                           plot.Y(recognised));
        plot.Text(Percent(recognised), kLeft - 60, plot.Y(recognised) - 10, ink);
    }
    // The dark axes go over the pale grid lines already drawn at 0 and 90%.
    plot.Colour(40, 40, 48);
    SDL_RenderDrawLine(plot.renderer, plot.X(0), plot.Y(kMinRecognised), plot.X(kMaxOthers),
                       plot.Y(kMinRecognised));
    SDL_RenderDrawLine(plot.renderer, plot.X(0), plot.Y(kMinRecognised), plot.X(0), plot.Y(1));
    plot.Text("other shapes accepted as a pattern", (kLeft + kWidth - kRight) / 2, kHeight - 50, ink, true);
    plot.Text("drawings of patterns recognised", 10, kTop - 44, ink);
}

}  // namespace

void WriteTradeoffPlot(const std::filesystem::path& file, const std::string& title,
                       const std::vector<TradeoffPoint>& points, float marked) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(file.string() + ": cannot draw text: " + TTF_GetError());
    Plot plot;
    // The renderer is declared after the surface it draws into, so it is destroyed first, also
    // when something below throws.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> font(
        TTF_OpenFont(engine::TextSystem::kRegularFontFile, 18), TTF_CloseFont);
    // SDL_ttf reports through SDL's own error text, so SDL_GetError covers a font that did not
    // open too.
    if (!surface || !font) throw std::runtime_error(file.string() + ": cannot draw: " + SDL_GetError());
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                    SDL_DestroyRenderer);
    if (!renderer) throw std::runtime_error(file.string() + ": cannot draw: " + SDL_GetError());
    plot.surface = surface.get();
    plot.renderer = renderer.get();
    plot.font = font.get();

    plot.Colour(255, 255, 255);
    SDL_RenderClear(plot.renderer);
    Axes(plot);
    plot.Text(title, kWidth / 2, 14, {40, 40, 48, 255}, true);

    plot.Colour(70, 110, 190);
    // Joins neighbours in the order given, so the points should come sorted by threshold. A
    // segment with one end outside is dropped whole, not clipped.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (Inside(points[i - 1]) && Inside(points[i]))
            SDL_RenderDrawLine(plot.renderer, plot.X(points[i - 1].othersAccepted),
                               plot.Y(points[i - 1].recognised), plot.X(points[i].othersAccepted),
                               plot.Y(points[i].recognised));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TradeoffPoint& p = points[i];
        if (!Inside(p)) continue;
        // Set again for each point, as a marked one leaves the colour orange.
        plot.Colour(70, 110, 190);
        plot.Dot(plot.X(p.othersAccepted), plot.Y(p.recognised), 4);
        // Compared with a tolerance, since a threshold reached by adding steps may differ from
        // `marked` in its last bits. A marked point outside the plot was skipped above and gets no
        // ring.
        const bool isMarked = std::abs(p.threshold - marked) < 1e-4f;
        if (isMarked) {
            plot.Colour(210, 80, 40);
            plot.Ring(plot.X(p.othersAccepted), plot.Y(p.recognised), 10);
            char text[96];
            std::snprintf(text, sizeof text, "shipped threshold %.2f: %.1f%% recognised, %.1f%% accepted",
                          static_cast<double>(p.threshold), p.recognised * 100, p.othersAccepted * 100);
            plot.Text(text, plot.X(p.othersAccepted) + 18, plot.Y(p.recognised) + 14, {210, 80, 40, 255});
        } else if (i % 2 == 0) {
            // `i` counts the skipped points too, so which thresholds are named does not depend on
            // how many are visible.
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(p.threshold));
            plot.Text(text, plot.X(p.othersAccepted) + 8, plot.Y(p.recognised) - 24, {70, 110, 190, 255});
        }
    }
    // SDL may hold drawing back until it is presented, so this comes before the surface's pixels
    // are saved.
    SDL_RenderPresent(plot.renderer);
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error(file.string() + ": cannot be written: " + IMG_GetError());
}

}  // namespace bench
