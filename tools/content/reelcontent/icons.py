"""Round badge icons with a white glyph: area markers, tickle tools and the item-type icons."""
import math

import cairo

from .paint import darker, ellipse, heart, lighter, linear, radial, rgb, sparkle, star

TAU = 2 * math.pi


def _glyph(ctx, name):
    """Draws the glyph's path in a 100 x 100 box centred on 0, 0."""
    if name in ("left-hand", "right-hand"):
        s = -1 if name == "left-hand" else 1
        ctx.save()
        ctx.scale(s, 1)
        ctx.move_to(-22, 38)
        ctx.curve_to(-34, 20, -34, -2, -26, -8)
        for k, h in enumerate((30, 40, 36, 26)):
            x = -20 + k * 13
            ctx.line_to(x - 5, -h + 10)
            ctx.arc(x + 1, -h + 10, 6.5, math.pi, 0)
            ctx.line_to(x + 7, -6)
        ctx.curve_to(36, -10, 40, 2, 30, 14)
        ctx.curve_to(22, 30, 18, 38, 14, 42)
        ctx.close_path()
        ctx.restore()
    elif name == "shoulder":
        ctx.arc(0, -16, 20, 0, TAU)
        ctx.move_to(-44, 42)
        ctx.curve_to(-44, 6, -24, 6, 0, 6)
        ctx.curve_to(24, 6, 44, 6, 44, 42)
        ctx.close_path()
    elif name == "hair":
        for k in (-1, 0, 1):
            ctx.move_to(k * 20 - 6, -40)
            ctx.curve_to(k * 20 + 14, -14, k * 20 - 18, 10, k * 20 + 4, 40)
            ctx.curve_to(k * 20 - 8, 12, k * 20 + 22, -12, k * 20 + 6, -40)
            ctx.close_path()
    elif name == "smile":
        ctx.arc(0, 0, 40, 0, TAU)
        ctx.new_sub_path()
        ctx.arc_negative(0, 0, 30, TAU, 0)
        for s in (-1, 1):
            ellipse(ctx, s * 14, -10, 5, 8)
        ctx.move_to(-20, 6)
        ctx.curve_to(-12, 26, 12, 26, 20, 6)
        ctx.curve_to(12, 16, -12, 16, -20, 6)
        ctx.close_path()
    elif name == "feather":
        ctx.move_to(-30, 40)
        ctx.curve_to(-30, -10, 0, -40, 36, -44)
        ctx.curve_to(32, -10, 8, 24, -24, 34)
        ctx.close_path()
        ctx.move_to(-34, 46)
        ctx.line_to(-28, 38)
        ctx.line_to(-24, 42)
        ctx.close_path()
    elif name == "wand":
        ctx.save()
        ctx.translate(-6, 8)
        ctx.rotate(-0.8)
        ctx.rectangle(-5, 0, 10, 52)
        ctx.restore()
        star(ctx, 14, -18, 26, 11)
        ctx.new_sub_path()
        sparkle(ctx, -26, -30, 10)
        sparkle(ctx, 34, 16, 8)
    elif name == "camera":
        ctx.new_sub_path()
        ctx.move_to(-44, -20)
        ctx.line_to(-16, -20)
        ctx.line_to(-8, -32)
        ctx.line_to(10, -32)
        ctx.line_to(18, -20)
        ctx.line_to(44, -20)
        ctx.line_to(44, 32)
        ctx.line_to(-44, 32)
        ctx.close_path()
        ctx.new_sub_path()
        ctx.arc_negative(0, 4, 18, TAU, 0)
    elif name == "play":
        ctx.move_to(-16, -30)
        ctx.line_to(32, 0)
        ctx.line_to(-16, 30)
        ctx.close_path()
    else:
        raise ValueError(f"unknown glyph '{name}'")


def badge(path, size, glyph, colour, accent):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    c = size / 2
    ctx.arc(c, c, size * 0.47, 0, TAU)
    ctx.set_source(radial(c, c, size * 0.05, size * 0.5, [(0, lighter(colour, 0.35)), (1, darker(colour, 0.78))], fx=c * 0.8, fy=c * 0.7))
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(size * 0.035)
    ctx.stroke()
    ctx.arc(c, c, size * 0.4, math.radians(200), math.radians(290))
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.set_line_width(size * 0.04)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    ctx.translate(c, c)
    ctx.scale(size / 150, size / 150)
    ctx.save()
    ctx.translate(3, 4)
    _glyph(ctx, glyph)
    ctx.set_source_rgba(*darker(colour, 0.4), 0.45)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.fill()
    ctx.restore()
    _glyph(ctx, glyph)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(linear(0, -45, 0, 45, [(0, (1, 1, 1)), (1, lighter(accent, 0.75))]))
    ctx.fill()
    surface.write_to_png(path)
