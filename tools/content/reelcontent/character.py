"""The character rig: a cartoon figure drawn from a description and a pose.

Stage space is 720 x 1280 (the full portrait frame); the head's centre is HEAD, its radius R.
"l" and "r" are the sides as the viewer sees them.
"""
import math

import cairo

from .paint import (darker, ellipse, fill_stroke, heart, lighter, limb, linear, mix, radial, rgb, star)

HEAD = (360.0, 440.0)
R = 160.0
SHOULDER_Y = 652.0
UPPER_ARM = 178.0
FOREARM = 168.0
HIP_PIVOT = (360.0, 1400.0)
NECK_PIVOT = (360.0, 600.0)

REST_POSE = {
    "bob": 0.0, "breath": 0.0, "lean": 0.0, "tilt": 0.0, "head_dx": 0.0, "head_dy": 0.0,
    "blink_l": 0.0, "blink_r": 0.0, "gaze_x": 0.0, "gaze_y": 0.0,
    "smile": 0.15, "open": 0.0, "squint": 0.0, "happy_eyes": 0.0, "blush": 0.0, "brow": 0.0,
    "shrug": 0.0, "hair_swing": 0.0,
    "hand_l": (205.0, 1045.0), "hand_r": (515.0, 1045.0), "hand_l_rot": 0.0, "hand_r_rot": 0.0,
}


class Look:
    """The colours and features of one character, resolved from its description."""

    def __init__(self, description):
        p = description["palette"]
        self.skin = rgb(p["skin"])
        self.skin_shade = rgb(p["skinShade"])
        self.hair = rgb(p["hair"])
        self.hair_shine = rgb(p["hairShine"])
        self.eyes = rgb(p["eyes"])
        self.outfit = rgb(p["outfit"])
        self.outfit_shade = rgb(p["outfitShade"])
        self.trim = rgb(p["trim"])
        self.accent = rgb(p["accent"])
        self.blush = rgb(p["blush"])
        self.line = rgb(p["line"])
        self.lips = rgb(p.get("lips", "#C8505E"))
        f = description["features"]
        self.hair_style = f["hair"]
        self.outfit_style = f["outfit"]
        self.accessory = f.get("accessory", "none")
        self.eye_size = float(f.get("eyeSize", 1.0))
        self.long_sleeves = f.get("sleeves", "long") == "long"
        self.skin_line = mix(darker(self.skin_shade, 0.62), self.line, 0.35)
        self.hair_line = mix(darker(self.hair, 0.55), self.line, 0.4)
        self.outfit_line = mix(darker(self.outfit_shade, 0.55), self.line, 0.4)


def body_matrix(pose):
    m = cairo.Matrix()
    m.translate(0, pose["bob"] - pose["breath"] * 5)
    m.translate(*HIP_PIVOT)
    m.rotate(pose["lean"])
    m.translate(-HIP_PIVOT[0], -HIP_PIVOT[1])
    return m


def head_matrix(pose):
    m = cairo.Matrix()
    m.translate(pose["head_dx"], pose["head_dy"] - pose["breath"] * 2 + pose["shrug"] * 0.35)
    m.translate(*NECK_PIVOT)
    m.rotate(pose["tilt"])
    m.translate(-NECK_PIVOT[0], -NECK_PIVOT[1])
    return m.multiply(body_matrix(pose))


def _with(ctx, matrix):
    ctx.save()
    ctx.transform(matrix)


def shoulder_joint(side, pose):
    s = -1 if side == "l" else 1
    return (HEAD[0] + s * 0.98 * R, SHOULDER_Y + 42 - pose["shrug"] - pose["breath"] * 3)


def elbow(shoulder, hand):
    dx, dy = hand[0] - shoulder[0], hand[1] - shoulder[1]
    d = max(abs(UPPER_ARM - FOREARM) + 1, min(UPPER_ARM + FOREARM - 1, math.hypot(dx, dy)))
    a = math.atan2(dy, dx)
    b = math.acos((UPPER_ARM ** 2 + d * d - FOREARM ** 2) / (2 * UPPER_ARM * d))
    options = [(shoulder[0] + UPPER_ARM * math.cos(a + k * b), shoulder[1] + UPPER_ARM * math.sin(a + k * b)) for k in (1, -1)]
    # Elbows bend away from the body.
    return max(options, key=lambda e: abs(e[0] - HEAD[0]))


def anchors(pose):
    """Stage positions of the parts an area can stand for, for placing area points."""
    body, head = body_matrix(pose), head_matrix(pose)
    hx, hy = HEAD
    return {
        "left-hand": body.transform_point(*pose["hand_l"]),
        "right-hand": body.transform_point(*pose["hand_r"]),
        "shoulder": body.transform_point(hx + 0.8 * R, SHOULDER_Y + 20 - pose["shrug"]),
        "hair": head.transform_point(hx - 0.55 * R, hy - 0.82 * R),
        "smile": head.transform_point(hx, hy + 0.6 * R),
    }


# ---------------------------------------------------------------------------------------------
# Hair

def _union(ctx, shapes, fill, line, width):
    """Outlines the outer edge of overlapping shapes: all strokes first, then all fills."""
    for draw in shapes:
        draw()
    ctx.set_source_rgb(*line)
    ctx.set_line_width(width * 2)
    ctx.stroke()
    for draw in shapes:
        draw()
    if isinstance(fill, tuple):
        ctx.set_source_rgb(*fill)
    else:
        ctx.set_source(fill)
    ctx.fill()


def _hair_fill(look, hy):
    return linear(0, hy - 1.2 * R, 0, hy + 2.0 * R, [(0, lighter(look.hair, 0.12)), (0.45, look.hair), (1, darker(look.hair, 0.72))])


def hair_back(ctx, look, pose):
    hx, hy = HEAD
    sw = pose["hair_swing"]
    style = look.hair_style
    if style == "long":
        ctx.move_to(hx - 1.1 * R, hy - 0.1 * R)
        ctx.curve_to(hx - 1.27 * R, hy - 1.55 * R, hx + 1.27 * R, hy - 1.55 * R, hx + 1.1 * R, hy - 0.1 * R)
        ctx.curve_to(hx + 1.28 * R + sw, hy + 0.7 * R, hx + 1.22 * R + sw, hy + 1.5 * R, hx + 1.32 * R + sw * 1.6, hy + 2.15 * R)
        ctx.curve_to(hx + 1.1 * R + sw, hy + 2.3 * R, hx + 0.95 * R + sw, hy + 2.0 * R, hx + 0.8 * R + sw, hy + 2.12 * R)
        ctx.curve_to(hx + 0.5 * R, hy + 2.2 * R, hx - 0.5 * R, hy + 2.2 * R, hx - 0.8 * R + sw, hy + 2.12 * R)
        ctx.curve_to(hx - 0.95 * R + sw, hy + 2.0 * R, hx - 1.1 * R + sw, hy + 2.3 * R, hx - 1.32 * R + sw * 1.6, hy + 2.15 * R)
        ctx.curve_to(hx - 1.22 * R + sw, hy + 1.5 * R, hx - 1.28 * R + sw, hy + 0.7 * R, hx - 1.1 * R, hy - 0.1 * R)
        ctx.close_path()
        fill_stroke(ctx, _hair_fill(look, hy), look.hair_line, 5)
    elif style == "bob":
        ctx.move_to(hx - 1.18 * R, hy + 0.9 * R)
        ctx.curve_to(hx - 1.45 * R, hy - 1.85 * R, hx + 1.45 * R, hy - 1.85 * R, hx + 1.18 * R, hy + 0.9 * R)
        ctx.curve_to(hx + 1.05 * R + sw, hy + 1.12 * R, hx - 1.05 * R + sw, hy + 1.12 * R, hx - 1.18 * R, hy + 0.9 * R)
        ctx.close_path()
        fill_stroke(ctx, _hair_fill(look, hy), look.hair_line, 5)
    elif style == "curly":
        shapes = []
        for i in range(15):
            a = math.radians(160 + i * (220 / 14))
            rr = 0.42 * R if i % 2 else 0.36 * R
            x, y = hx + 1.02 * R * math.cos(a), hy - 0.05 * R + 1.0 * R * math.sin(a)
            shapes.append(lambda x=x, y=y, rr=rr: (ctx.new_sub_path(), ctx.arc(x, y, rr, 0, 2 * math.pi)))
        for s in (-1, 1):
            for k, (ox, oy, rr) in enumerate(((1.08, 0.45, 0.34), (1.0, 0.82, 0.3))):
                x, y = hx + s * ox * R + sw * (k + 1) * 0.5, hy + oy * R
                shapes.append(lambda x=x, y=y, rr=rr: (ctx.new_sub_path(), ctx.arc(x, y, rr * R, 0, 2 * math.pi)))
        shapes.append(lambda: ellipse(ctx, hx, hy - 0.05 * R, 1.05 * R, 1.05 * R))
        _union(ctx, shapes, _hair_fill(look, hy), look.hair_line, 5)


def _shine(ctx, look, cx, cy, radius, a0=200, a1=330, alpha=0.4):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*look.hair_shine, alpha)
    ctx.set_line_width(0.1 * R)
    ctx.arc(cx, cy, radius, math.radians(a0), math.radians(a0 + (a1 - a0) * 0.45))
    ctx.stroke()
    ctx.arc(cx, cy, radius, math.radians(a0 + (a1 - a0) * 0.55), math.radians(a1))
    ctx.stroke()


def hair_front_path(ctx, look, pose):
    hx, hy = HEAD
    sw = pose["hair_swing"] * 0.5
    style = look.hair_style
    if style == "long":
        ctx.move_to(hx - 1.06 * R, hy + 0.05 * R)
        ctx.curve_to(hx - 1.22 * R, hy - 1.47 * R, hx + 1.22 * R, hy - 1.47 * R, hx + 1.06 * R, hy + 0.05 * R)
        # Side-swept pointed bangs, right to left.
        tips = [(0.95, 0.1), (0.62, -0.22), (0.28, -0.3), (-0.08, -0.26), (-0.42, -0.3), (-0.75, -0.12), (-0.98, 0.1)]
        x0, y0 = 1.06, 0.05
        for (tx, ty) in tips[1:]:
            mx = (x0 + tx) / 2 + 0.08
            ctx.curve_to(hx + (x0 - 0.05) * R + sw, hy - 0.45 * R, hx + mx * R + sw, hy - 0.62 * R,
                         hx + tx * R + sw, hy + ty * R)
            x0, y0 = tx, ty
        ctx.close_path()
    elif style == "bob":
        ctx.move_to(hx - 1.12 * R, hy + 0.85 * R)
        ctx.curve_to(hx - 1.3 * R, hy - 1.78 * R, hx + 1.3 * R, hy - 1.78 * R, hx + 1.12 * R, hy + 0.85 * R)
        ctx.curve_to(hx + 1.0 * R + sw, hy + 0.95 * R, hx + 0.86 * R, hy + 0.85 * R, hx + 0.82 * R, hy + 0.7 * R)
        ctx.curve_to(hx + 0.84 * R, hy + 0.2 * R, hx + 0.9 * R, hy - 0.1 * R, hx + 0.8 * R, hy - 0.28 * R)
        n = 6
        for i in range(n + 1):
            x = 0.8 - 1.6 * i / n
            y = -0.3 + (0.03 if i % 2 else -0.02)
            ctx.line_to(hx + x * R + sw, hy + y * R + (6 if i % 2 else 0))
        ctx.curve_to(hx - 0.9 * R, hy - 0.1 * R, hx - 0.84 * R, hy + 0.2 * R, hx - 0.82 * R, hy + 0.7 * R)
        ctx.curve_to(hx - 0.86 * R, hy + 0.85 * R, hx - 1.0 * R + sw, hy + 0.95 * R, hx - 1.12 * R, hy + 0.85 * R)
        ctx.close_path()
    elif style == "curly":
        ellipse(ctx, hx, hy - 0.6 * R, 1.0 * R, 0.5 * R)
        for i in range(7):
            x = -0.78 + 1.56 * i / 6
            y = -0.5 + 0.2 * abs(x)
            ctx.new_sub_path()
            ctx.arc(hx + x * R + sw, hy + y * R, (0.2 if i % 2 else 0.24) * R, 0, 2 * math.pi)
        for s in (-1, 1):
            ctx.new_sub_path()
            ctx.arc(hx + s * 0.98 * R, hy + 0.05 * R, 0.22 * R, 0, 2 * math.pi)


def hair_front(ctx, look, pose):
    hx, hy = HEAD
    if look.hair_style == "curly":
        hair_front_path(ctx, look, pose)
        ctx.set_source_rgb(*look.hair_line)
        ctx.set_line_width(10)
        ctx.stroke()
        hair_front_path(ctx, look, pose)
        ctx.set_source(_hair_fill(look, hy))
        ctx.fill()
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgba(*look.hair_shine, 0.55)
        ctx.set_line_width(7)
        for i in (1, 3, 5):
            x = -0.78 + 1.56 * i / 6
            ctx.arc(hx + x * R, hy + (-0.5 + 0.2 * abs(x)) * R, 0.12 * R, math.radians(200), math.radians(280))
            ctx.stroke()
        _shine(ctx, look, hx, hy - 0.2 * R, 0.78 * R, 215, 320, 0.35)
    else:
        if look.hair_style == "long":
            side_locks(ctx, look, pose)
        hair_front_path(ctx, look, pose)
        fill_stroke(ctx, _hair_fill(look, hy), look.hair_line, 5)
        ctx.save()
        hair_front_path(ctx, look, pose)
        ctx.clip()
        _shine(ctx, look, hx, hy - 0.05 * R, 0.9 * R)
        ctx.restore()
    accessory(ctx, look, pose)


def side_locks(ctx, look, pose):
    """Long hair falls in front of the shoulders in two locks that swing a little behind the head."""
    hx, hy = HEAD
    sw = pose["hair_swing"]
    for s in (-1, 1):
        ctx.move_to(hx + s * 1.02 * R, hy - 0.2 * R)
        ctx.curve_to(hx + s * 1.22 * R + sw * 0.5, hy + 0.6 * R, hx + s * 1.0 * R + sw, hy + 1.3 * R,
                     hx + s * 1.12 * R + sw * 1.4, hy + 2.05 * R)
        ctx.curve_to(hx + s * 0.98 * R + sw * 1.2, hy + 1.95 * R, hx + s * 0.9 * R + sw, hy + 1.9 * R,
                     hx + s * 0.84 * R + sw, hy + 1.98 * R)
        ctx.curve_to(hx + s * 0.9 * R + sw * 0.6, hy + 1.3 * R, hx + s * 0.98 * R, hy + 0.5 * R,
                     hx + s * 0.8 * R, hy - 0.1 * R)
        ctx.close_path()
        fill_stroke(ctx, _hair_fill(look, hy), look.hair_line, 5)
        ctx.move_to(hx + s * 1.04 * R + sw * 0.4, hy + 0.5 * R)
        ctx.curve_to(hx + s * 1.08 * R + sw * 0.6, hy + 0.9 * R, hx + s * 0.98 * R + sw, hy + 1.3 * R, hx + s * 1.02 * R + sw * 1.2, hy + 1.7 * R)
        ctx.set_source_rgba(*look.hair_shine, 0.45)
        ctx.set_line_width(6)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()


def accessory(ctx, look, pose):
    hx, hy = HEAD
    kind = look.accessory
    if kind == "flower":
        cx, cy = hx + 0.82 * R, hy - 0.62 * R
        for i in range(5):
            a = i * 2 * math.pi / 5 - math.pi / 2
            ellipse(ctx, cx + 22 * math.cos(a), cy + 22 * math.sin(a), 19, 15, a)
            fill_stroke(ctx, radial(cx, cy, 4, 40, [(0, (1, 1, 1)), (1, look.accent)]), darker(look.accent, 0.6), 3)
        ctx.arc(cx, cy, 11, 0, 2 * math.pi)
        fill_stroke(ctx, (0.99, 0.8, 0.3), (0.75, 0.5, 0.1), 3)
    elif kind == "star":
        star(ctx, hx - 0.74 * R, hy - 0.6 * R, 30, 14, angle=-math.pi / 2 - 0.2)
        fill_stroke(ctx, linear(0, hy - 0.8 * R, 0, hy - 0.4 * R, [(0, (1, 0.9, 0.55)), (1, (0.96, 0.72, 0.2))]), (0.6, 0.4, 0.1), 3)
        ctx.arc(hx - 0.78 * R, hy - 0.68 * R, 5, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
    elif kind == "earmuffs":
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.arc(hx, hy + 0.05 * R, 1.05 * R, math.radians(195), math.radians(345))
        ctx.set_source_rgb(*darker(look.accent, 0.55))
        ctx.set_line_width(22)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*look.accent)
        ctx.set_line_width(13)
        ctx.stroke()
        for s in (-1, 1):
            x, y = hx + s * 1.02 * R, hy + 0.12 * R
            shapes = [lambda x=x, y=y, a=a: (ctx.new_sub_path(), ctx.arc(x + 30 * math.cos(a), y + 30 * math.sin(a), 22, 0, 2 * math.pi))
                      for a in [k * math.pi / 4 for k in range(8)]]
            shapes.append(lambda x=x, y=y: (ctx.new_sub_path(), ctx.arc(x, y, 38, 0, 2 * math.pi)))
            _union(ctx, shapes, radial(x - 12, y - 14, 4, 60, [(0, (1, 1, 1)), (1, look.trim)]), darker(look.trim, 0.7), 3)


# ---------------------------------------------------------------------------------------------
# Face

def face_path(ctx):
    hx, hy = HEAD
    ctx.move_to(hx + R, hy)
    ctx.curve_to(hx + R, hy + 0.62 * R, hx + 0.5 * R, hy + 1.02 * R, hx, hy + 1.02 * R)
    ctx.curve_to(hx - 0.5 * R, hy + 1.02 * R, hx - R, hy + 0.62 * R, hx - R, hy)
    ctx.arc(hx, hy, R, math.pi, 2 * math.pi)
    ctx.close_path()


def eye(ctx, look, cx, cy, side, openness, pose):
    rx, ry = 0.26 * R * look.eye_size, 0.32 * R * look.eye_size
    squint, happy = pose["squint"], pose["happy_eyes"]
    if side < 0 and pose.get("wink", 0.0) > 0.5:
        happy = 1.0
    ink = look.line
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if happy > 0.5:
        # Shut tight with joy: an upturned arc.
        ctx.move_to(cx - rx, cy + 0.15 * ry)
        ctx.curve_to(cx - 0.5 * rx, cy - 0.7 * ry, cx + 0.5 * rx, cy - 0.7 * ry, cx + rx, cy + 0.15 * ry)
        ctx.set_source_rgb(*ink)
        ctx.set_line_width(9)
        ctx.stroke()
        ctx.move_to(cx + side * rx, cy + 0.15 * ry)
        ctx.line_to(cx + side * 1.25 * rx, cy + 0.02 * ry)
        ctx.set_line_width(6)
        ctx.stroke()
        return
    if openness < 0.14:
        ctx.move_to(cx - rx, cy + 0.1 * ry)
        ctx.curve_to(cx - 0.5 * rx, cy + 0.55 * ry, cx + 0.5 * rx, cy + 0.55 * ry, cx + rx, cy + 0.1 * ry)
        ctx.set_source_rgb(*ink)
        ctx.set_line_width(8)
        ctx.stroke()
        ctx.move_to(cx + side * rx, cy + 0.1 * ry)
        ctx.line_to(cx + side * 1.22 * rx, cy - 0.05 * ry)
        ctx.set_line_width(6)
        ctx.stroke()
        return
    yt = cy - ry + (1 - openness) * 1.55 * ry
    yb = cy + ry
    ctx.save()
    ellipse(ctx, cx, cy, rx, ry)
    ctx.clip()
    ctx.move_to(cx - 1.4 * rx, yt + 0.35 * ry)
    ctx.curve_to(cx - 0.5 * rx, yt - 0.1 * ry, cx + 0.5 * rx, yt - 0.1 * ry, cx + 1.4 * rx, yt + 0.35 * ry)
    ctx.line_to(cx + 1.4 * rx, yb + 0.4 * ry)
    lift = squint * 0.75 * ry
    ctx.curve_to(cx + 0.5 * rx, yb - lift - 0.25 * ry * squint, cx - 0.5 * rx, yb - lift - 0.25 * ry * squint, cx - 1.4 * rx, yb + 0.4 * ry)
    ctx.close_path()
    ctx.clip()
    ctx.paint_with_alpha(0)
    ctx.set_source(linear(0, cy - ry, 0, cy + ry, [(0, (0.86, 0.88, 0.95)), (0.5, (1, 1, 1)), (1, (0.97, 0.97, 1))]))
    ctx.paint()
    ix, iy = cx + pose["gaze_x"] * 0.36 * rx, cy + 0.1 * ry + pose["gaze_y"] * 0.18 * ry
    irx, iry = 0.74 * rx, 0.84 * ry
    ellipse(ctx, ix, iy, irx, iry)
    fill_stroke(ctx, linear(0, iy - iry, 0, iy + iry, [(0, darker(look.eyes, 0.35)), (0.55, look.eyes), (1, lighter(look.eyes, 0.55))]),
                darker(look.eyes, 0.3), 3)
    ellipse(ctx, ix, iy + 0.42 * iry, 0.55 * irx, 0.3 * iry)
    ctx.set_source_rgba(*lighter(look.eyes, 0.6), 0.55)
    ctx.fill()
    ellipse(ctx, ix, iy + 0.02 * iry, 0.42 * irx, 0.48 * iry)
    ctx.set_source_rgb(*darker(look.eyes, 0.18))
    ctx.fill()
    ctx.set_source(linear(0, yt, 0, yt + 0.45 * ry, [(0, darker(ink, 0.9), 0.45), (1, ink, 0.0)]))
    ctx.paint()
    ellipse(ctx, ix + 0.3 * irx, iy - 0.4 * iry, 0.36 * irx, 0.28 * iry, -0.4)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    ctx.arc(ix - 0.36 * irx, iy + 0.38 * iry, 0.14 * irx, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    # Upper lash line along the lid, with a flick at the outer corner.
    top = max(yt, cy - ry)
    end_y = cy - 0.05 * ry + (1 - openness) * 0.45 * ry
    ctx.move_to(cx - 1.06 * rx, end_y)
    ctx.curve_to(cx - 0.62 * rx, top - 0.28 * ry * openness, cx + 0.62 * rx, top - 0.28 * ry * openness, cx + 1.06 * rx, end_y)
    ctx.set_source_rgb(*ink)
    ctx.set_line_width(9)
    ctx.stroke()
    ctx.move_to(cx + side * 1.0 * rx, end_y - 0.05 * ry)
    ctx.line_to(cx + side * 1.28 * rx, end_y - 0.32 * ry)
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.move_to(cx + side * 0.82 * rx, end_y - 0.42 * ry * openness)
    ctx.line_to(cx + side * 1.02 * rx, end_y - 0.68 * ry * openness)
    ctx.set_line_width(4.5)
    ctx.stroke()
    if squint > 0.15:
        ctx.move_to(cx - 0.6 * rx, yb - lift * 0.9 + 0.02 * ry)
        ctx.curve_to(cx - 0.2 * rx, yb - lift * 1.2 - 0.1 * ry, cx + 0.2 * rx, yb - lift * 1.2 - 0.1 * ry, cx + 0.6 * rx, yb - lift * 0.9 + 0.02 * ry)
        ctx.set_source_rgba(*ink, min(1.0, squint * 1.5) * 0.7)
        ctx.set_line_width(4)
        ctx.stroke()


def mouth(ctx, look, pose):
    hx, hy = HEAD
    mx, my = hx, hy + 0.6 * R
    s, o = pose["smile"], pose["open"]
    w = 30 + 46 * s + 12 * o
    lift = 4 + 12 * s
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if o < 0.06:
        ctx.move_to(mx - w / 2, my - lift * 0.6)
        ctx.curve_to(mx - w / 4, my + 4 + 14 * s, mx + w / 4, my + 4 + 14 * s, mx + w / 2, my - lift * 0.6)
        ctx.set_source_rgb(*darker(look.lips, 0.6))
        ctx.set_line_width(6)
        ctx.stroke()
        return
    depth = 10 + 70 * o + 12 * s
    left, right = (mx - w / 2, my - lift), (mx + w / 2, my - lift)

    def shape():
        ctx.move_to(*left)
        ctx.curve_to(mx - w / 4, my + 2 - 2 * s, mx + w / 4, my + 2 - 2 * s, *right)
        ctx.curve_to(mx + w / 2.2, my + depth * 0.7, mx + w / 4, my + depth, mx, my + depth)
        ctx.curve_to(mx - w / 4, my + depth, mx - w / 2.2, my + depth * 0.7, *left)
        ctx.close_path()

    shape()
    ctx.set_source_rgb(*darker(look.lips, 0.42))
    ctx.fill()
    ctx.save()
    shape()
    ctx.clip()
    ellipse(ctx, mx, my + depth * 0.95, w * 0.36, depth * 0.42)
    ctx.set_source_rgb(*mix(look.lips, (1, 0.6, 0.65), 0.5))
    ctx.fill()
    ctx.rectangle(mx - w, my - 40, 2 * w, 40 + 4 + depth * 0.16)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.restore()
    shape()
    ctx.set_source_rgb(*darker(look.lips, 0.45))
    ctx.set_line_width(5)
    ctx.stroke()


def face(ctx, look, pose):
    hx, hy = HEAD
    face_path(ctx)
    fill_stroke(ctx, radial(hx, hy - 0.1 * R, 0.2 * R, 1.15 * R, [(0, lighter(look.skin, 0.25)), (0.65, look.skin), (1, mix(look.skin, look.skin_shade, 0.7))],
                            fx=hx - 0.15 * R, fy=hy - 0.35 * R), look.skin_line, 5)
    # The bangs' soft shadow on the forehead.
    ctx.save()
    face_path(ctx)
    ctx.clip()
    ctx.translate(0, 16)
    hair_front_path(ctx, look, pose)
    ctx.set_source_rgba(*look.skin_shade, 0.6)
    ctx.fill()
    ctx.restore()
    # Cheeks: the blush deepens with the smile.
    b = pose["blush"]
    for s in (-1, 1):
        cx, cy = hx + s * 0.6 * R, hy + 0.42 * R
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1.0, 0.62)
        ctx.arc(0, 0, 0.25 * R, 0, 2 * math.pi)
        ctx.set_source(radial(0, 0, 0, 0.25 * R, [(0, look.blush, 0.32 + 0.5 * b), (1, look.blush, 0.0)]))
        ctx.fill()
        ctx.restore()
        if b > 0.35:
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_source_rgba(*darker(look.blush, 0.8), min(1.0, (b - 0.35) / 0.4) * 0.75)
            ctx.set_line_width(4)
            for k in (-1, 0, 1):
                x = cx + k * 14
                ctx.move_to(x + 5, cy - 9)
                ctx.line_to(x - 5, cy + 7)
                ctx.stroke()
    # Eyes, brows, nose.
    ey = hy + 0.14 * R
    for side, blink in ((-1, pose["blink_l"]), (1, pose["blink_r"])):
        openness = max(0.0, 1.0 - blink) * (1.0 - 0.35 * pose["squint"])
        eye(ctx, look, hx + side * 0.42 * R, ey, side, openness, pose)
        bx, by = hx + side * 0.42 * R, ey - 0.62 * R - pose["brow"] * 10
        ctx.move_to(bx - side * 0.2 * R, by + 3 - 3 * pose["smile"])
        ctx.curve_to(bx - side * 0.05 * R, by - 6, bx + side * 0.1 * R, by - 6, bx + side * 0.22 * R, by + 5)
        ctx.set_source_rgb(*look.hair_line)
        ctx.set_line_width(6)
        ctx.stroke()
    ctx.move_to(hx - 4, hy + 0.42 * R)
    ctx.curve_to(hx, hy + 0.45 * R, hx + 4, hy + 0.45 * R, hx + 6, hy + 0.41 * R)
    ctx.set_source_rgb(*look.skin_line)
    ctx.set_line_width(4)
    ctx.stroke()
    mouth(ctx, look, pose)


# ---------------------------------------------------------------------------------------------
# Body

def torso_path(ctx, pose):
    hx = HEAD[0]
    y = SHOULDER_Y - pose["shrug"] - pose["breath"] * 3
    sw = 1.1 * R
    ctx.move_to(hx - sw + 48, y)
    ctx.curve_to(hx - 0.3 * R, y - 18, hx + 0.3 * R, y - 18, hx + sw - 48, y)
    ctx.curve_to(hx + sw - 8, y + 4, hx + sw, y + 30, hx + sw + 2, y + 80)
    # A gentle waist, then the hem flares out.
    ctx.curve_to(hx + sw - 4, y + 200, hx + sw - 26, y + 280, hx + sw - 24, y + 340)
    ctx.curve_to(hx + sw - 20, y + 450, hx + sw + 40, y + 600, hx + sw + 60, 1500)
    ctx.line_to(hx - sw - 60, 1500)
    ctx.curve_to(hx - sw - 40, y + 600, hx - sw + 20, y + 450, hx - sw + 24, y + 340)
    ctx.curve_to(hx - sw + 26, y + 280, hx - sw + 4, y + 200, hx - sw - 2, y + 80)
    ctx.curve_to(hx - sw, y + 30, hx - sw + 8, y + 4, hx - sw + 48, y)
    ctx.close_path()


def torso(ctx, look, pose):
    hx, hy = HEAD
    y = SHOULDER_Y - pose["shrug"] - pose["breath"] * 3
    # Neck, shaded under the chin.
    ctx.rectangle(hx - 0.22 * R, hy + 0.8 * R, 0.44 * R, y - hy - 0.6 * R)
    fill_stroke(ctx, linear(0, hy + 0.8 * R, 0, y, [(0, look.skin_shade), (0.45, look.skin)]), look.skin_line, 5)
    shirt = linear(0, y, 0, 1300, [(0, lighter(look.outfit, 0.12)), (1, look.outfit_shade)])
    style = look.outfit_style
    torso_path(ctx, pose)
    if style == "cardigan":
        fill_stroke(ctx, shirt, look.outfit_line, 5)
        # The shirt shows through the V of the cardigan.
        ctx.move_to(hx - 0.3 * R, y - 10)
        ctx.line_to(hx + 0.3 * R, y - 10)
        ctx.line_to(hx, y + 230)
        ctx.close_path()
        fill_stroke(ctx, linear(0, y, 0, y + 230, [(0, look.trim), (1, darker(look.trim, 0.9))]), look.outfit_line, 4)
        ctx.move_to(hx - 0.22 * R, y - 8)
        ctx.line_to(hx, y + 40)
        ctx.line_to(hx + 0.22 * R, y - 8)
        ctx.set_source_rgb(*look.skin)
        ctx.fill()
        ctx.move_to(hx, y + 230)
        ctx.line_to(hx, 1300)
        ctx.set_source_rgb(*look.outfit_line)
        ctx.set_line_width(4)
        ctx.stroke()
        for k in range(3):
            ctx.arc(hx + 16, y + 270 + k * 90, 9, 0, 2 * math.pi)
            fill_stroke(ctx, look.accent, darker(look.accent, 0.6), 3)
        # A little pocket with a heart.
        ctx.save()
        heart(ctx, hx - 0.65 * R, y + 160, 16)
        ctx.set_source_rgb(*look.accent)
        ctx.fill()
        ctx.restore()
    elif style == "sweater":
        fill_stroke(ctx, shirt, look.outfit_line, 5)
        ctx.save()
        torso_path(ctx, pose)
        ctx.clip()
        # A knitted zigzag band across the chest.
        for band, colour in ((y + 150, look.trim), (y + 190, look.accent), (y + 230, look.trim)):
            ctx.move_to(hx - 300, band)
            for i in range(30):
                ctx.line_to(hx - 300 + i * 22 + 11, band + (12 if i % 2 == 0 else 0))
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(10)
            ctx.stroke()
        ctx.set_source_rgba(*darker(look.outfit_shade, 0.8), 0.35)
        ctx.set_line_width(3)
        for i in range(-8, 9):
            ctx.move_to(hx + i * 34, y + 280)
            ctx.line_to(hx + i * 34, 1300)
            ctx.stroke()
        ctx.restore()
        # A chunky scarf wound round the neck, one end hanging.
        ctx.move_to(hx - 0.62 * R, y - 30)
        ctx.curve_to(hx - 0.6 * R, y + 60, hx + 0.6 * R, y + 60, hx + 0.62 * R, y - 30)
        ctx.curve_to(hx + 0.3 * R, y + 10, hx - 0.3 * R, y + 10, hx - 0.62 * R, y - 30)
        ctx.close_path()
        fill_stroke(ctx, linear(0, y - 30, 0, y + 60, [(0, lighter(look.accent, 0.2)), (1, darker(look.accent, 0.85))]), darker(look.accent, 0.55), 5)
        ctx.move_to(hx + 0.2 * R, y + 30)
        ctx.line_to(hx + 0.48 * R, y + 30)
        ctx.line_to(hx + 0.52 * R + pose["hair_swing"] * 0.3, y + 250)
        ctx.line_to(hx + 0.28 * R + pose["hair_swing"] * 0.3, y + 250)
        ctx.close_path()
        fill_stroke(ctx, look.accent, darker(look.accent, 0.55), 5)
        ctx.set_source_rgb(*look.trim)
        for k in range(3):
            ctx.rectangle(hx + 0.24 * R, y + 110 + k * 45, 0.26 * R, 14)
            ctx.fill()
    else:
        fill_stroke(ctx, shirt, look.outfit_line, 5)
        ctx.save()
        torso_path(ctx, pose)
        ctx.clip()
        ctx.set_source_rgba(*look.trim, 0.55)
        for row in range(12):
            for col in range(-6, 7):
                ctx.arc(hx + col * 56 + (28 if row % 2 else 0), y + 120 + row * 52, 8, 0, 2 * math.pi)
                ctx.fill()
        # A ribbon at the waist with a bow.
        ctx.rectangle(hx - 300, y + 300, 600, 34)
        ctx.set_source(linear(0, y + 300, 0, y + 334, [(0, lighter(look.accent, 0.2)), (1, darker(look.accent, 0.85))]))
        ctx.fill()
        ctx.restore()
        for s in (-1, 1):
            ctx.move_to(hx, y + 317)
            ctx.curve_to(hx + s * 30, y + 280, hx + s * 62, y + 292, hx + s * 56, y + 318)
            ctx.curve_to(hx + s * 62, y + 344, hx + s * 30, y + 354, hx, y + 317)
            ctx.close_path()
            fill_stroke(ctx, look.accent, darker(look.accent, 0.6), 3.5)
            ctx.move_to(hx + s * 6, y + 322)
            ctx.line_to(hx + s * 22, y + 382)
            ctx.line_to(hx + s * 36, y + 372)
            ctx.close_path()
            fill_stroke(ctx, darker(look.accent, 0.9), darker(look.accent, 0.6), 3)
        ctx.arc(hx, y + 317, 11, 0, 2 * math.pi)
        fill_stroke(ctx, lighter(look.accent, 0.15), darker(look.accent, 0.6), 3)
        # A rounded two-piece collar.
        for s in (-1, 1):
            ctx.move_to(hx, y + 6)
            ctx.curve_to(hx + s * 0.1 * R, y + 90, hx + s * 0.62 * R, y + 70, hx + s * 0.55 * R, y - 6)
            ctx.close_path()
            fill_stroke(ctx, look.trim, look.outfit_line, 4)
        ctx.arc(hx, y + 30, 12, 0, 2 * math.pi)
        fill_stroke(ctx, look.accent, darker(look.accent, 0.6), 3)


def torso_volume(ctx, look, pose):
    """Soft shade down both sides, so the body reads round rather than flat."""
    hx = HEAD[0]
    ctx.save()
    torso_path(ctx, pose)
    ctx.clip()
    ctx.set_source(linear(hx - 1.3 * R, 0, hx + 1.3 * R, 0, [(0, darker(look.outfit_shade, 0.5), 0.35), (0.3, look.outfit_shade, 0.0),
                                                             (0.72, look.outfit_shade, 0.0), (1, darker(look.outfit_shade, 0.5), 0.4)]))
    ctx.paint()
    ctx.restore()


def arm(ctx, look, pose, side):
    s_pt = shoulder_joint(side, pose)
    hand = pose["hand_" + side]
    e_pt = elbow(s_pt, hand)
    dx, dy = hand[0] - e_pt[0], hand[1] - e_pt[1]
    d = math.hypot(dx, dy) or 1.0
    ux, uy = dx / d, dy / d
    wrist = (hand[0] - ux * 22, hand[1] - uy * 22)
    sleeve = look.outfit
    if look.long_sleeves:
        limb(ctx, [s_pt, e_pt, wrist], sleeve, look.outfit_line, 58, 5)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.move_to(wrist[0] - ux * 14 - uy * 28, wrist[1] - uy * 14 + ux * 28)
        ctx.line_to(wrist[0] - ux * 14 + uy * 28, wrist[1] - uy * 14 - ux * 28)
        ctx.set_source_rgb(*look.trim)
        ctx.set_line_width(14)
        ctx.stroke()
    else:
        limb(ctx, [s_pt, e_pt, wrist], look.skin, look.skin_line, 46, 5)
        mx, my = s_pt[0] + (e_pt[0] - s_pt[0]) * 0.2, s_pt[1] + (e_pt[1] - s_pt[1]) * 0.2
        a = math.atan2(e_pt[1] - s_pt[1], e_pt[0] - s_pt[0])
        ellipse(ctx, mx, my, 70, 50, a)
        fill_stroke(ctx, linear(0, my - 40, 0, my + 40, [(0, lighter(sleeve, 0.15)), (1, look.outfit_shade)]), look.outfit_line, 5)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ex, ey = mx + math.cos(a) * 58, my + math.sin(a) * 58
        ctx.move_to(ex - math.sin(a) * 34, ey + math.cos(a) * 34)
        ctx.line_to(ex + math.sin(a) * 34, ey - math.cos(a) * 34)
        ctx.set_source_rgb(*look.trim)
        ctx.set_line_width(9)
        ctx.stroke()
    draw_hand(ctx, look, hand, math.atan2(uy, ux) + pose["hand_" + side + "_rot"], -1 if side == "l" else 1)


def draw_hand(ctx, look, at, angle, side):
    """A chubby cartoon hand: palm, four fingertips and a thumb, outlined as one shape."""
    ctx.save()
    ctx.translate(*at)
    ctx.rotate(angle)
    shapes = [lambda: ellipse(ctx, 4, 0, 30, 27),
              lambda: ellipse(ctx, -4, side * 24, 17, 10, -side * 0.8)]
    for k, (fy, fl) in enumerate(((-17, 12), (-6, 14), (6, 14), (17, 11))):
        shapes.append(lambda fy=fy, fl=fl: ellipse(ctx, 28 + fl * 0.6, fy * 0.95, fl, 7.5))
    _union(ctx, shapes, radial(0, -6, 4, 44, [(0, lighter(look.skin, 0.22)), (1, look.skin)]), look.skin_line, 4)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*look.skin_line, 0.7)
    ctx.set_line_width(2.5)
    for fy in (-11.5, 0, 11.5):
        ctx.move_to(26, fy)
        ctx.line_to(38, fy)
        ctx.stroke()
    ctx.restore()


def draw(ctx, look, pose):
    """The whole character in stage space."""
    _with(ctx, head_matrix(pose))
    hair_back(ctx, look, pose)
    ctx.restore()
    _with(ctx, body_matrix(pose))
    torso(ctx, look, pose)
    torso_volume(ctx, look, pose)
    ctx.restore()
    _with(ctx, head_matrix(pose))
    face(ctx, look, pose)
    hair_front(ctx, look, pose)
    ctx.restore()
    _with(ctx, body_matrix(pose))
    arm(ctx, look, pose, "l")
    arm(ctx, look, pose, "r")
    ctx.restore()
