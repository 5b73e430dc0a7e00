"""The lobby's UI art: sliced panels and buttons, round icon buttons, icons, the area point glow, the
progress strip's pieces, slider and toggle parts and the locked carousel card. Drawn at one pixel a
canvas unit, so the sliced corners are 28 units at borderScale 1."""
import math

import cairo

from .icons import _glyph
from .paint import heart, lighter, linear, radial, rgb, rounded_rect, star

TAU = 2 * math.pi
PANEL = rgb("#241A33")
EDGE = rgb("#3A2B52")
ACCENT = rgb("#E85D8A")
ACCENT_LIGHT = rgb("#FF8FB3")
TEXT = rgb("#F4EEF8")
DIM = rgb("#A89BB8")
NIGHT = rgb("#140F1E")
CORNER = 28
# The loading screen's art, drawn from the characters by splash.py.
LOADING_PICTURE = "pictures/ui/loading.png"


def _surface(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return surface, cairo.Context(surface)


def panel(path):
    """96 x 96, sliced 32 a side: the panel colour, opaque (whatever lies behind a popup or a sheet must
    not read through it), with a 2-unit edge."""
    surface, ctx = _surface(96, 96)
    rounded_rect(ctx, 1, 1, 94, 94, CORNER - 1)
    ctx.set_source_rgb(*PANEL)
    ctx.fill_preserve()
    ctx.set_source_rgb(*EDGE)
    ctx.set_line_width(2)
    ctx.stroke()
    surface.write_to_png(path)


def button(path, primary):
    """96 x 96, sliced 32 a side. Primary: accent with a light top; secondary: outlined in accent."""
    surface, ctx = _surface(96, 96)
    if primary:
        rounded_rect(ctx, 0, 2, 96, 94, CORNER)
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.fill()
        rounded_rect(ctx, 0, 0, 96, 92, CORNER)
        ctx.set_source(linear(0, 0, 0, 92, [(0, lighter(ACCENT, 0.18)), (1, ACCENT)]))
        ctx.fill()
        rounded_rect(ctx, 3, 3, 90, 40, CORNER - 3)
        ctx.set_source(linear(0, 3, 0, 43, [(0, (1, 1, 1), 0.22), (1, (1, 1, 1), 0.0)]))
        ctx.fill()
    else:
        rounded_rect(ctx, 2, 2, 92, 92, CORNER - 2)
        ctx.set_source_rgba(*PANEL, 0.92)
        ctx.fill_preserve()
        ctx.set_source_rgb(*ACCENT)
        ctx.set_line_width(4)
        ctx.stroke()
    surface.write_to_png(path)


def icon_button(path):
    """120 x 120: the round base of the back, settings and gallery buttons."""
    surface, ctx = _surface(120, 120)
    ctx.arc(60, 62, 56, 0, TAU)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.arc(60, 60, 55, 0, TAU)
    ctx.set_source_rgba(*PANEL, 0.92)
    ctx.fill_preserve()
    ctx.set_source_rgb(*EDGE)
    ctx.set_line_width(3)
    ctx.stroke()
    surface.write_to_png(path)


def _ui_glyph(ctx, name):
    """The lobby's own glyphs, in a 100 x 100 box centred on 0, 0 (strokes are set by the caller)."""
    if name == "back":
        ctx.move_to(34, 0)
        ctx.line_to(-30, 0)
        ctx.move_to(-6, -26)
        ctx.line_to(-32, 0)
        ctx.line_to(-6, 26)
        return "stroke"
    if name == "close":
        ctx.move_to(-26, -26)
        ctx.line_to(26, 26)
        ctx.move_to(26, -26)
        ctx.line_to(-26, 26)
        return "stroke"
    if name == "settings":
        teeth = 8
        for k in range(teeth * 2):
            a = k * math.pi / teeth
            r = 40 if k % 2 == 0 else 30
            for da in (-0.14, 0.14):
                x, y = r * math.cos(a + da), r * math.sin(a + da)
                ctx.line_to(x, y)
        ctx.close_path()
        ctx.new_sub_path()
        ctx.arc_negative(0, 0, 13, TAU, 0)
        return "fill"
    if name == "gallery":
        rounded_rect(ctx, -40, -32, 80, 64, 10)
        ctx.new_sub_path()
        rounded_rect(ctx, -32, -24, 64, 48, 5)
        ctx.new_sub_path()
        ctx.move_to(-30, 22)
        ctx.line_to(-10, -2)
        ctx.line_to(4, 12)
        ctx.line_to(14, 2)
        ctx.line_to(30, 22)
        ctx.close_path()
        ctx.new_sub_path()
        ctx.arc(16, -10, 7, 0, TAU)
        return "fill"
    if name == "lock":
        ctx.arc(0, -12, 22, math.pi, 0)
        ctx.line_to(22, 2)
        ctx.line_to(12, 2)
        ctx.line_to(12, -12)
        ctx.arc_negative(0, -12, 12, 0, math.pi)
        ctx.line_to(-12, 2)
        ctx.line_to(-22, 2)
        ctx.close_path()
        ctx.new_sub_path()
        rounded_rect(ctx, -34, 0, 68, 46, 9)
        ctx.new_sub_path()
        ctx.arc(0, 18, 7, 0, TAU)
        ctx.new_sub_path()
        ctx.rectangle(-3, 20, 6, 14)
        return "fill"
    if name == "star":
        star(ctx, 0, 3, 48, 20)
        return "fill"
    if name == "hand":
        ctx.save()
        ctx.translate(4, 0)
        _glyph(ctx, "right-hand")
        ctx.restore()
        return "fill"
    if name == "check":
        ctx.move_to(-26, 2)
        ctx.line_to(-8, 20)
        ctx.line_to(26, -18)
        return "stroke"
    _glyph(ctx, name)
    return "fill"


def icon(path, name, size, colour=TEXT):
    """A glyph on a clear ground with a soft shadow, to sit on a round base or a button."""
    surface, ctx = _surface(size, size)
    ctx.translate(size / 2, size / 2)
    ctx.scale(size / 110, size / 110)
    for dy, source in ((3, (0, 0, 0, 0.35)), (0, colour + (1,))):
        ctx.save()
        ctx.translate(0, dy)
        kind = _ui_glyph(ctx, name)
        ctx.set_source_rgba(*source)
        if kind == "stroke":
            ctx.set_line_width(10)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()
        else:
            ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
            ctx.fill()
        ctx.restore()
    surface.write_to_png(path)


def point_glow(path):
    """150 x 150: a soft accent-light halo around a ring, behind the area's icon."""
    surface, ctx = _surface(150, 150)
    ctx.arc(75, 75, 75, 0, TAU)
    ctx.set_source(radial(75, 75, 30, 75, [(0, ACCENT_LIGHT, 0.75), (0.55, ACCENT_LIGHT, 0.3), (1, ACCENT_LIGHT, 0.0)]))
    ctx.fill()
    ctx.arc(75, 75, 46, 0, TAU)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.set_line_width(5)
    ctx.stroke()
    surface.write_to_png(path)


def strip_cap(path, end):
    """48 x 48: the strip's rounded start or end, a dot in the line's colour."""
    surface, ctx = _surface(48, 48)
    ctx.arc(24, 24, 18, 0, TAU)
    ctx.set_source_rgb(*(ACCENT if not end else EDGE))
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(3)
    ctx.stroke()
    if end:
        ctx.save()
        ctx.translate(24, 24)
        ctx.scale(0.26, 0.26)
        star(ctx, 0, 0, 42, 18)
        ctx.set_source_rgb(*rgb("#F5C04A"))
        ctx.fill()
        ctx.restore()
    surface.write_to_png(path)


def strip_line(path, fill):
    """96 x 16, sliced 8 at each end: the line between two segment icons, background or fill."""
    surface, ctx = _surface(96, 16)
    rounded_rect(ctx, 0, 2, 96, 12, 6)
    if fill:
        ctx.set_source(linear(0, 2, 0, 14, [(0, lighter(ACCENT, 0.25)), (1, ACCENT)]))
    else:
        ctx.set_source_rgb(*EDGE)
    ctx.fill()
    surface.write_to_png(path)


def segment_icon(path, marked):
    """80 x 80: a segment's round icon; the normal one leaves room for its number, the marked one ticks."""
    surface, ctx = _surface(80, 80)
    ctx.arc(40, 40, 36, 0, TAU)
    if marked:
        ctx.set_source(radial(40, 40, 4, 38, [(0, lighter(ACCENT, 0.3)), (1, ACCENT)], fx=32, fy=30))
    else:
        ctx.set_source_rgba(*PANEL, 1)
    ctx.fill_preserve()
    ctx.set_source_rgb(*(ACCENT_LIGHT if marked else EDGE))
    ctx.set_line_width(4)
    ctx.stroke()
    if marked:
        ctx.translate(40, 40)
        ctx.scale(0.62, 0.62)
        _ui_glyph(ctx, "check")
        ctx.set_source_rgb(1, 1, 1)
        ctx.set_line_width(11)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    surface.write_to_png(path)


def slider_bar(path, fill):
    """96 x 24, sliced 12 at each end: the track or its accent fill."""
    surface, ctx = _surface(96, 24)
    rounded_rect(ctx, 0, 0, 96, 24, 12)
    if fill:
        ctx.set_source(linear(0, 0, 96, 0, [(0, ACCENT), (1, lighter(ACCENT, 0.2))]))
    else:
        ctx.set_source_rgb(*EDGE)
    ctx.fill()
    surface.write_to_png(path)


def knob(path, size):
    """A white knob with a soft shadow."""
    surface, ctx = _surface(size, size)
    c = size / 2
    ctx.arc(c, c + 2, c - 3, 0, TAU)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.arc(c, c, c - 4, 0, TAU)
    ctx.set_source(linear(0, 0, 0, size, [(0, (1, 1, 1)), (1, lighter(DIM, 0.6))]))
    ctx.fill()
    surface.write_to_png(path)


def toggle(path, on):
    """160 x 88: the switch, off (knob left on the edge colour) or on (knob right on the accent)."""
    surface, ctx = _surface(160, 88)
    rounded_rect(ctx, 4, 4, 152, 80, 40)
    ctx.set_source_rgb(*(ACCENT if on else EDGE))
    ctx.fill()
    x = 116 if on else 44
    ctx.arc(x, 46, 33, 0, TAU)
    ctx.set_source_rgba(0, 0, 0, 0.3)
    ctx.fill()
    ctx.arc(x, 44, 32, 0, TAU)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    surface.write_to_png(path)


def coming_soon(path):
    """530 x 530: the locked carousel card's picture, a night sky with a padlock and a question."""
    surface, ctx = _surface(530, 530)
    rounded_rect(ctx, 0, 0, 530, 530, CORNER)
    ctx.set_source(radial(265, 220, 20, 420, [(0, rgb("#4A3566")), (1, rgb("#1A1226"))]))
    ctx.fill()
    for k in range(40):
        x = (k * 137.5) % 510 + 10
        y = (k * 71.3) % 500 + 15
        r = 1.5 + (k % 3)
        ctx.arc(x, y, r, 0, TAU)
        ctx.set_source_rgba(1, 1, 1, 0.25 + 0.15 * (k % 4))
        ctx.fill()
    ctx.arc(265, 250, 120, 0, TAU)
    ctx.set_source_rgba(*ACCENT_LIGHT, 0.14)
    ctx.fill()
    ctx.save()
    ctx.translate(265, 250)
    ctx.scale(2.2, 2.2)
    _ui_glyph(ctx, "lock")
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source_rgb(*TEXT)
    ctx.fill()
    ctx.restore()
    surface.write_to_png(path)


def tile_mask(path):
    """320 x 320: the gallery tile's frame over a square picture; night outside the rounded corners, a
    2-unit edge, clear inside."""
    surface, ctx = _surface(320, 320)
    ctx.rectangle(0, 0, 320, 320)
    rounded_rect(ctx, 1, 1, 318, 318, CORNER)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source_rgb(*NIGHT)
    ctx.fill()
    rounded_rect(ctx, 1, 1, 318, 318, CORNER)
    ctx.set_source_rgb(*EDGE)
    ctx.set_line_width(2)
    ctx.stroke()
    surface.write_to_png(path)


def rounded_fill(path, w, h, radius):
    """A white rounded rectangle drawn at its size, tinted by the game: the lock's dim layer, a tab."""
    surface, ctx = _surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, radius)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    surface.write_to_png(path)


def avatar_frame(path):
    """260 x 260: the round portrait frame; night outside the circle, a gold ring, clear inside."""
    surface, ctx = _surface(260, 260)
    ctx.rectangle(0, 0, 260, 260)
    ctx.arc(130, 130, 124, 0, TAU)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source_rgb(*NIGHT)
    ctx.fill()
    ctx.arc(130, 130, 123, 0, TAU)
    ctx.set_source_rgb(*rgb("#F5C04A"))
    ctx.set_line_width(6)
    ctx.stroke()
    surface.write_to_png(path)


def _ticks(ctx, w, h, alpha):
    """Tick marks every tenth of the bar, so the level reads at a glance."""
    ctx.set_source_rgba(1, 1, 1, alpha)
    for k in range(1, 10):
        y = h * k / 10
        ctx.rectangle(w * 0.62, y - 1.5, w * 0.22, 3)
    ctx.fill()


def game_bar(path, top, bottom):
    """72 x 750: the gameplay bar's fill, a vertical gradient with a glossy stripe, revealed from below."""
    w, h = 72, 750
    surface, ctx = _surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, w / 2)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb(top)), (1, rgb(bottom))]))
    ctx.fill_preserve()
    ctx.set_source(linear(0, 0, w, 0, [(0, (1, 1, 1), 0.0), (0.3, (1, 1, 1), 0.35), (0.55, (1, 1, 1), 0.0)]))
    ctx.fill()
    _ticks(ctx, w, h, 0.35)
    surface.write_to_png(path)


def game_bar_track(path):
    """72 x 750: the gameplay bar's empty track, a translucent dark body with a light inner edge and the
    fill's tick marks, so an empty bar reads as a bar to fill over any picture."""
    w, h = 72, 750
    surface, ctx = _surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, w / 2)
    ctx.set_source_rgba(*NIGHT, 0.62)
    ctx.fill()
    rounded_rect(ctx, 3, 3, w - 6, h - 6, w / 2 - 3)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.set_line_width(3)
    ctx.stroke()
    _ticks(ctx, w, h, 0.3)
    surface.write_to_png(path)


def bar_marker(path):
    """96 x 96: the marker riding the bar's level, a gold heart with a white edge on a soft glow."""
    size = 96
    surface, ctx = _surface(size, size)
    ctx.arc(48, 48, 46, 0, TAU)
    ctx.set_source(radial(48, 48, 8, 46, [(0, (1, 0.95, 0.7), 0.8), (1, (1, 0.9, 0.6), 0.0)]))
    ctx.fill()
    heart(ctx, 48, 58, 40)
    ctx.set_source(linear(0, 20, 0, 80, [(0, rgb("#FFE28A")), (1, rgb("#F5A623"))]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    ctx.set_source_rgb(1, 1, 1)
    ctx.stroke()
    surface.write_to_png(path)


def drag_handle(path):
    """150 x 150: the drag game's handle, a big pink heart in a light ring that says it can be held."""
    size = 150
    surface, ctx = _surface(size, size)
    ctx.arc(75, 75, 72, 0, TAU)
    ctx.set_source(radial(75, 75, 30, 72, [(0, ACCENT_LIGHT, 0.55), (1, ACCENT_LIGHT, 0.0)]))
    ctx.fill()
    ctx.arc(75, 75, 58, 0, TAU)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(5)
    ctx.stroke()
    heart(ctx, 75, 86, 48)
    ctx.set_source(linear(0, 35, 0, 115, [(0, ACCENT_LIGHT), (1, ACCENT)]))
    ctx.fill_preserve()
    ctx.set_line_width(4)
    ctx.set_source_rgb(1, 1, 1)
    ctx.stroke()
    surface.write_to_png(path)


def particle(path):
    """48 x 48: a white heart the tap burst tints and scatters."""
    surface, ctx = _surface(48, 48)
    heart(ctx, 24, 30, 26)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    surface.write_to_png(path)


def pictures():
    """content path -> maker of every UI picture."""
    folder = "pictures/ui/"
    made = {
        "panel.png": panel,
        "button-primary.png": lambda p: button(p, True),
        "button-secondary.png": lambda p: button(p, False),
        "icon-button.png": icon_button,
        "point-glow.png": point_glow,
        "strip-start.png": lambda p: strip_cap(p, False),
        "strip-end.png": lambda p: strip_cap(p, True),
        "strip-line.png": lambda p: strip_line(p, False),
        "strip-line-fill.png": lambda p: strip_line(p, True),
        "segment.png": lambda p: segment_icon(p, False),
        "marked.png": lambda p: segment_icon(p, True),
        "slider-track.png": lambda p: slider_bar(p, False),
        "slider-fill.png": lambda p: slider_bar(p, True),
        "slider-knob.png": lambda p: knob(p, 64),
        "toggle-off.png": lambda p: toggle(p, False),
        "toggle-on.png": lambda p: toggle(p, True),
        "coming-soon.png": coming_soon,
        "tile-mask.png": tile_mask,
        "tile-shade.png": lambda p: rounded_fill(p, 320, 320, CORNER),
        "tab.png": lambda p: rounded_fill(p, 306, 96, 22),
        "avatar-frame.png": avatar_frame,
        "bar-tap.png": lambda p: game_bar(p, "#FFD27A", "#E85D8A"),
        "bar-drag.png": lambda p: game_bar(p, "#8FE3FF", "#6A5AE8"),
        "bar-marker.png": bar_marker,
        "bar-track.png": game_bar_track,
        "drag-handle.png": drag_handle,
        "particle-heart.png": particle,
    }
    for name in ("back", "settings", "gallery", "close", "play", "hand", "lock", "star"):
        made[f"icon-{name}.png"] = lambda p, n=name: icon(p, n, 96)
    return {folder + name: maker for name, maker in made.items()}
