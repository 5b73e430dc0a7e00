"""Small drawing helpers over cairo: colours, outlined shapes, gradients."""
import math

import cairo


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def darker(c, f=0.7):
    return tuple(x * f for x in c)


def lighter(c, f=0.35):
    return mix(c, (1.0, 1.0, 1.0), f)


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def ease_out(t):
    t = max(0.0, min(1.0, t))
    return 1 - (1 - t) * (1 - t)


def bump(t, start, end, fade):
    """1 inside [start, end], easing to 0 over `fade` on each side."""
    if t < start - fade or t > end + fade:
        return 0.0
    if t < start:
        return smooth((t - start + fade) / fade)
    if t > end:
        return smooth((end + fade - t) / fade)
    return 1.0


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, colour, *alpha in stops:
        g.add_color_stop_rgba(offset, *colour, alpha[0] if alpha else 1.0)
    return g


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for offset, colour, *alpha in stops:
        g.add_color_stop_rgba(offset, *colour, alpha[0] if alpha else 1.0)
    return g


def fill_stroke(ctx, fill, line, width):
    """Fills the current path (a colour tuple or a pattern), then outlines it."""
    if isinstance(fill, tuple):
        ctx.set_source_rgb(*fill)
    else:
        ctx.set_source(fill)
    if line is None:
        ctx.fill()
        return
    ctx.fill_preserve()
    ctx.set_source_rgb(*line)
    ctx.set_line_width(width)
    ctx.stroke()


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def limb(ctx, points, colour, line, width, outline):
    """A thick rounded stroke with an outline: a cartoon arm or strand."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for w, c in ((width + 2 * outline, line), (width, colour)):
        ctx.move_to(*points[0])
        if len(points) == 3:
            ctx.curve_to(points[1][0], points[1][1], points[1][0], points[1][1], *points[2])
        else:
            for p in points[1:]:
                ctx.line_to(*p)
        ctx.set_source_rgb(*c)
        ctx.set_line_width(w)
        ctx.stroke()


def heart(ctx, x, y, s):
    ctx.move_to(x, y + s * 0.35)
    ctx.curve_to(x - s * 1.1, y - s * 0.4, x - s * 0.45, y - s * 1.15, x, y - s * 0.45)
    ctx.curve_to(x + s * 0.45, y - s * 1.15, x + s * 1.1, y - s * 0.4, x, y + s * 0.35)
    ctx.close_path()


def star(ctx, x, y, r_out, r_in, points=5, angle=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = angle + i * math.pi / points
        (ctx.move_to if i == 0 else ctx.line_to)(x + r * math.cos(a), y + r * math.sin(a))
    ctx.close_path()


def sparkle(ctx, x, y, r):
    """A four-pointed twinkle with concave sides."""
    tips = ((0, -1), (1, 0), (0, 1), (-1, 0))
    ctx.move_to(x, y - r)
    for i in range(4):
        a, b = tips[i], tips[(i + 1) % 4]
        cx, cy = x + (a[0] + b[0]) * r * 0.14, y + (a[1] + b[1]) * r * 0.14
        ctx.curve_to(cx, cy, cx, cy, x + b[0] * r, y + b[1] * r)
    ctx.close_path()
