"""Settings and backdrops behind the character, and the particles of a celebration.

Everything here is drawn in stage space (720 x 1280, with margins for the camera) at time t of a
loop of `period` seconds; every motion repeats a whole number of times per period, so the last
frame leads into the first.
"""
import math
import random

import cairo

from .paint import (darker, ellipse, fill_stroke, heart, lighter, linear, mix, radial, rgb, rounded_rect, sparkle, star)

TAU = 2 * math.pi
LIGHTS = ("day", "golden", "evening")


def wave(t, period, cycles=1, phase=0.0):
    return math.sin(TAU * (cycles * t / period + phase))


def _cloud(ctx, x, y, s, alpha):
    for dx, dy, r in ((0, 0, 50), (55, -22, 58), (115, 0, 46), (40, 18, 44), (88, 16, 40)):
        ctx.new_sub_path()
        ctx.arc(x + dx * s, y + dy * s, r * s, 0, TAU)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


def _leaf_cluster(ctx, x, y, size, colour, sway, count=7):
    for i in range(count):
        a = -math.pi / 2 + (i - (count - 1) / 2) * 0.42 + sway
        lx, ly = x + math.cos(a) * size * 0.55, y + math.sin(a) * size * 0.55
        ellipse(ctx, lx, ly, size * 0.55, size * 0.2, a)
        fill_stroke(ctx, linear(0, ly - size * 0.3, 0, ly + size * 0.3, [(0, lighter(colour, 0.2)), (1, darker(colour, 0.75))]), darker(colour, 0.5), 3)


def _pot(ctx, x, y, colour):
    ctx.move_to(x - 60, y)
    ctx.line_to(x + 60, y)
    ctx.line_to(x + 44, y + 110)
    ctx.line_to(x - 44, y + 110)
    ctx.close_path()
    fill_stroke(ctx, linear(x - 60, 0, x + 60, 0, [(0, lighter(colour, 0.15)), (1, darker(colour, 0.75))]), darker(colour, 0.5), 4)
    rounded_rect(ctx, x - 68, y - 14, 136, 26, 10)
    fill_stroke(ctx, colour, darker(colour, 0.5), 4)


def terrace(ctx, t, period, light, palette):
    sky = {"day": ("#7EC8F2", "#FFE9C9"), "golden": ("#FFA98A", "#FFE2A1"), "evening": ("#4B3F86", "#FF9A86")}[light]
    ctx.set_source(linear(0, -200, 0, 820, [(0, rgb(sky[0])), (1, rgb(sky[1]))]))
    ctx.paint()
    sun_y = {"day": 230, "golden": 560, "evening": 700}[light]
    ctx.arc(540, sun_y, 300, 0, TAU)
    ctx.set_source(radial(540, sun_y, 20, 300, [(0, (1, 0.96, 0.8), 0.9), (0.3, (1, 0.85, 0.6), 0.35), (1, (1, 0.8, 0.6), 0)]))
    ctx.fill()
    ctx.arc(540, sun_y, 62, 0, TAU)
    ctx.set_source_rgba(1, 0.97, 0.86, 0.95)
    ctx.fill()
    for i, (x, y, s) in enumerate(((-40, 200, 1.1), (380, 120, 0.8), (520, 420, 1.0), (60, 520, 0.7))):
        _cloud(ctx, x + 26 * wave(t, period, 1, i * 0.25), y, s, 0.75 if light != "evening" else 0.45)
    # The sea, with glints that come and go.
    ctx.rectangle(-400, 760, 1520, 120)
    ctx.set_source(linear(0, 760, 0, 880, [(0, mix(rgb(sky[1]), rgb("#3D8FD1"), 0.55)), (1, rgb("#2F6FB0"))]))
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.6)
    for k in range(14):
        gx = (k * 97) % 760 - 20
        a = 0.5 + 0.5 * wave(t, period, 2, k * 0.37)
        ctx.rectangle(gx + 8 * wave(t, period, 1, k * 0.2), 775 + (k * 37) % 90, 34 * a, 3)
        ctx.fill()
    # Terracotta floor and a white railing.
    ctx.rectangle(-400, 960, 1520, 900)
    ctx.set_source(linear(0, 960, 0, 1500, [(0, rgb("#E59A6B")), (1, rgb("#B9623F"))]))
    ctx.fill()
    ctx.set_source_rgba(0.5, 0.25, 0.15, 0.35)
    ctx.set_line_width(3)
    for k in range(-12, 14):
        ctx.move_to(360 + k * 70, 960)
        ctx.line_to(360 + k * 200, 1700)
        ctx.stroke()
    for y in (1040, 1160, 1320):
        ctx.move_to(-400, y)
        ctx.line_to(1120, y)
        ctx.stroke()
    rail = rgb("#FFF8EE")
    for k in range(-6, 20):
        rounded_rect(ctx, k * 60 - 10, 850, 22, 112, 10)
        fill_stroke(ctx, rail, rgb("#C9A890"), 3)
    rounded_rect(ctx, -400, 826, 1520, 30, 12)
    fill_stroke(ctx, rail, rgb("#C9A890"), 3)
    # Plants in pots sway in the breeze.
    for x, y, colour, k in ((70, 880, rgb("#4FAE5B"), 0), (655, 900, rgb("#3E9A50"), 1)):
        _leaf_cluster(ctx, x, y - 10, 150, colour, 0.07 * wave(t, period, 1, k * 0.3), 9)
        _leaf_cluster(ctx, x, y - 30, 110, lighter(colour, 0.15), 0.1 * wave(t, period, 1, 0.2 + k * 0.3), 6)
        for j in range(3):
            ctx.arc(x - 30 + j * 32, y - 90 - (j % 2) * 30, 13, 0, TAU)
            fill_stroke(ctx, rgb(palette["accent"]) if j != 1 else (1, 0.85, 0.4), (0.6, 0.3, 0.35), 3)
        _pot(ctx, x, y, rgb("#D9774A"))
    _string_lights(ctx, t, period, -60, 70, 780, 150, light)
    _drifting_petals(ctx, t, period, rgb(palette["accent"]), 9, 7)


def _string_lights(ctx, t, period, x0, y0, x1, y1, light):
    ctx.move_to(x0, y0)
    ctx.curve_to(x0 + (x1 - x0) * 0.3, y0 + 120, x0 + (x1 - x0) * 0.7, y1 + 120, x1, y1)
    ctx.set_source_rgba(0.25, 0.2, 0.2, 0.8)
    ctx.set_line_width(3)
    ctx.stroke()
    bright = 0.55 if light == "day" else 1.0
    for k in range(1, 12):
        u = k / 12
        x = (1 - u) ** 3 * x0 + 3 * (1 - u) ** 2 * u * (x0 + (x1 - x0) * 0.3) + 3 * (1 - u) * u * u * (x0 + (x1 - x0) * 0.7) + u ** 3 * x1
        y = (1 - u) ** 3 * y0 + 3 * (1 - u) ** 2 * u * (y0 + 120) + 3 * (1 - u) * u * u * (y1 + 120) + u ** 3 * y1
        a = bright * (0.75 + 0.25 * wave(t, period, 2, k * 0.29))
        ctx.arc(x, y + 14, 40, 0, TAU)
        ctx.set_source(radial(x, y + 14, 2, 40, [(0, (1, 0.9, 0.6), 0.6 * a), (1, (1, 0.8, 0.5), 0)]))
        ctx.fill()
        ellipse(ctx, x, y + 14, 8, 11)
        ctx.set_source_rgba(1, 0.93, 0.7, 0.5 + 0.5 * a)
        ctx.fill()


def _drifting_petals(ctx, t, period, colour, count, seed):
    rnd = random.Random(seed)
    for _ in range(count):
        x0, y0, size, spin = rnd.uniform(0, 720), rnd.uniform(-100, 1400), rnd.uniform(9, 15), rnd.choice((-1, 1))
        u = (t / period + y0 / 1500) % 1.0
        x = x0 + 40 * math.sin(TAU * (u * 2 + x0 / 720))
        y = -100 + u * 1500
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(spin * TAU * u * 2)
        ellipse(ctx, 0, 0, size, size * 0.55)
        ctx.set_source_rgba(*lighter(colour, 0.3), 0.85)
        ctx.fill()
        ctx.restore()


def cafe(ctx, t, period, light, palette):
    wall = {"day": ("#8A5E48", "#5E3E31"), "golden": ("#93603F", "#613C2A"), "evening": ("#5B4152", "#3A2836")}[light]
    ctx.set_source(linear(0, -200, 0, 1500, [(0, rgb(wall[0])), (1, rgb(wall[1]))]))
    ctx.paint()
    # Striped wallpaper.
    ctx.set_source_rgba(1, 0.9, 0.8, 0.06)
    for k in range(-10, 30):
        ctx.rectangle(k * 60, -300, 26, 2000)
        ctx.fill()
    # A big window onto the rain.
    outside = {"day": ("#8FA7C4", "#C7D3DF"), "golden": ("#9E8FB0", "#E0B9A6"), "evening": ("#27304F", "#4A4D72")}[light]
    x, y, w, h = 40, 120, 640, 700
    rounded_rect(ctx, x - 24, y - 24, w + 48, h + 48, 34)
    fill_stroke(ctx, linear(0, y, 0, y + h, [(0, rgb("#C89A6E")), (1, rgb("#8E623F"))]), rgb("#4A2F22"), 4)
    ctx.save()
    rounded_rect(ctx, x, y, w, h, 20)
    ctx.clip()
    ctx.set_source(linear(0, y, 0, y + h, [(0, rgb(outside[0])), (1, rgb(outside[1]))]))
    ctx.paint()
    rnd = random.Random(11)
    for _ in range(14):
        bx, by, br = rnd.uniform(x, x + w), rnd.uniform(y + h * 0.45, y + h), rnd.uniform(22, 52)
        c = rnd.choice(((1, 0.8, 0.45), (1, 0.55, 0.6), (0.6, 0.85, 1), (1, 0.95, 0.7)))
        a = (0.45 if light == "evening" else 0.3) * (0.8 + 0.2 * wave(t, period, 1, bx / 300))
        ctx.arc(bx, by, br, 0, TAU)
        ctx.set_source(radial(bx, by, 0, br, [(0, c, a), (1, c, 0)]))
        ctx.fill()
    # Rain: each streak falls a whole number of window heights per loop.
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(2.5)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    for _ in range(70):
        sx, sy, laps = rnd.uniform(x - 40, x + w), rnd.uniform(0, h + 80), rnd.choice((2, 3))
        yy = y - 40 + (sy + laps * (h + 80) * t / period) % (h + 80)
        ctx.move_to(sx + (yy - y) * 0.08, yy)
        ctx.line_to(sx + (yy - y) * 0.08 + 3, yy + 30)
        ctx.stroke()
    # Drops on the glass, a few sliding down.
    for k in range(26):
        dx, dy, dr = rnd.uniform(x, x + w), rnd.uniform(y, y + h), rnd.uniform(3, 8)
        if k % 5 == 0:
            dy = y + (dy - y + (h * t / period)) % h
        ctx.arc(dx, dy, dr, 0, TAU)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()
        ctx.arc(dx - dr * 0.3, dy - dr * 0.3, dr * 0.35, 0, TAU)
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.fill()
    ctx.restore()
    ctx.set_source_rgb(*rgb("#8E623F"))
    ctx.rectangle(x + w / 2 - 8, y, 16, h)
    ctx.rectangle(x, y + h * 0.45, w, 14)
    ctx.fill()
    # Sill with a steaming cup and a little plant.
    rounded_rect(ctx, -40, y + h + 10, 800, 44, 12)
    fill_stroke(ctx, linear(0, y + h, 0, y + h + 50, [(0, rgb("#D9AD80")), (1, rgb("#9C6B45"))]), rgb("#4A2F22"), 4)
    cx, cy = 610, y + h + 10
    for k in range(3):
        ctx.move_to(cx - 14 + k * 14, cy - 60)
        for j in range(7):
            yy = cy - 60 - j * 18
            ctx.line_to(cx - 14 + k * 14 + 10 * wave(t, period, 2, j * 0.12 + k * 0.3), yy)
        ctx.set_source_rgba(1, 1, 1, 0.28)
        ctx.set_line_width(7)
        ctx.stroke()
    rounded_rect(ctx, cx - 40, cy - 62, 80, 62, 14)
    fill_stroke(ctx, rgb(palette["trim"]), rgb("#4A2F22"), 4)
    ctx.arc(cx + 44, cy - 32, 16, -math.pi / 2, math.pi / 2)
    ctx.set_line_width(8)
    ctx.set_source_rgb(*rgb("#4A2F22"))
    ctx.stroke()
    heart(ctx, cx, cy - 28, 12)
    ctx.set_source_rgb(*rgb(palette["accent"]))
    ctx.fill()
    _leaf_cluster(ctx, 100, cy - 60, 90, rgb("#5DAF6A"), 0.04 * wave(t, period, 1), 7)
    _pot(ctx, 100, cy - 60, rgb(palette["accent"]))
    # A pendant lamp swaying a little.
    swing = 0.04 * wave(t, period, 1)
    ctx.save()
    ctx.translate(560, -60)
    ctx.rotate(swing)
    ctx.move_to(0, 0)
    ctx.line_to(0, 200)
    ctx.set_source_rgb(0.15, 0.1, 0.1)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.arc(0, 250, 260, 0, TAU)
    ctx.set_source(radial(0, 250, 10, 260, [(0, (1, 0.9, 0.6), 0.55), (1, (1, 0.8, 0.5), 0)]))
    ctx.fill()
    ctx.move_to(-70, 250)
    ctx.curve_to(-60, 190, 60, 190, 70, 250)
    ctx.close_path()
    fill_stroke(ctx, rgb("#2F6E6A"), rgb("#1A2E2C"), 4)
    ellipse(ctx, 0, 252, 30, 10)
    ctx.set_source_rgb(1, 0.95, 0.75)
    ctx.fill()
    ctx.restore()


def lodge(ctx, t, period, light, palette):
    wood = {"day": ("#B07A4F", "#8A5A37"), "golden": ("#B3703F", "#87502C"), "evening": ("#7A5140", "#573526")}[light]
    ctx.set_source_rgb(*rgb(wood[1]))
    ctx.paint()
    for k in range(-4, 24):
        y = k * 72
        rounded_rect(ctx, -400, y, 1520, 66, 30)
        c = rgb(wood[0]) if k % 2 else mix(rgb(wood[0]), rgb(wood[1]), 0.4)
        fill_stroke(ctx, linear(0, y, 0, y + 66, [(0, lighter(c, 0.12)), (1, darker(c, 0.85))]), darker(rgb(wood[1]), 0.6), 3)
    # A window onto falling snow.
    outside = {"day": ("#A9C8E8", "#E8F1FA"), "golden": ("#C9A6C8", "#F6D6C0"), "evening": ("#1C2450", "#3C4C86")}[light]
    x, y, w, h = 30, 150, 330, 470
    rounded_rect(ctx, x - 22, y - 22, w + 44, h + 44, 26)
    fill_stroke(ctx, rgb("#F3EBDD"), rgb("#5A3A28"), 4)
    ctx.save()
    rounded_rect(ctx, x, y, w, h, 16)
    ctx.clip()
    ctx.set_source(linear(0, y, 0, y + h, [(0, rgb(outside[0])), (1, rgb(outside[1]))]))
    ctx.paint()
    if light == "evening":
        ctx.arc(x + 250, y + 90, 36, 0, TAU)
        ctx.set_source_rgba(1, 0.97, 0.85, 0.95)
        ctx.fill()
    for px, s in ((x + 40, 1.0), (x + 150, 1.3), (x + 280, 0.9)):
        for j in range(3):
            ctx.move_to(px, y + h - 230 * s + j * 60 * s)
            ctx.line_to(px - (50 + j * 22) * s, y + h - 120 * s + j * 60 * s)
            ctx.line_to(px + (50 + j * 22) * s, y + h - 120 * s + j * 60 * s)
            ctx.close_path()
            fill_stroke(ctx, rgb("#2F6B5A") if light != "evening" else rgb("#1E3C3A"), (1, 1, 1), 3)
    ctx.rectangle(x, y + h - 40, w, 40)
    ctx.set_source_rgb(0.96, 0.97, 1)
    ctx.fill()
    rnd = random.Random(5)
    for _ in range(60):
        sx, sy, sr, laps = rnd.uniform(x, x + w), rnd.uniform(0, h), rnd.uniform(2, 6), rnd.choice((1, 2))
        yy = y + (sy + laps * h * t / period) % h
        ctx.arc(sx + 12 * wave(t, period, laps, sy / h), yy, sr, 0, TAU)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
    ctx.restore()
    ctx.set_source_rgb(*rgb("#F3EBDD"))
    ctx.rectangle(x + w / 2 - 7, y, 14, h)
    ctx.rectangle(x, y + h / 2 - 7, w, 14)
    ctx.fill()
    # The fireplace, its flames and its glow flickering.
    fx, fy = 600, 980
    rounded_rect(ctx, fx - 170, fy - 330, 340, 420, 24)
    fill_stroke(ctx, linear(0, fy - 330, 0, fy + 90, [(0, rgb("#A59C98")), (1, rgb("#6F6662"))]), rgb("#3A3230"), 4)
    ctx.set_source_rgba(0.3, 0.26, 0.25, 0.5)
    ctx.set_line_width(3)
    for r_ in range(6):
        for c_ in range(5):
            rounded_rect(ctx, fx - 160 + c_ * 66 + (33 if r_ % 2 else 0), fy - 320 + r_ * 66, 60, 60, 10)
            ctx.stroke()
    rounded_rect(ctx, fx - 110, fy - 200, 220, 230, 90)
    ctx.set_source_rgb(0.16, 0.09, 0.07)
    ctx.fill()
    flick = 0.75 + 0.12 * wave(t, period, 3) + 0.08 * wave(t, period, 7, 0.3) + 0.05 * wave(t, period, 11, 0.6)
    for k, (c, sx, sh) in enumerate((((1, 0.45, 0.15), 70, 150), ((1, 0.7, 0.2), 48, 110), ((1, 0.92, 0.55), 26, 70))):
        for j in (-1, 0, 1):
            px = fx + j * 46
            top = fy - sh * flick * (1.0 - 0.25 * abs(j)) - 20 * wave(t, period, 4 + k, j * 0.2)
            ctx.move_to(px - sx * 0.7, fy + 10)
            ctx.curve_to(px - sx * 0.8, fy - sh * 0.4, px - 8 * wave(t, period, 5, j), top + 40, px, top)
            ctx.curve_to(px + 8 * wave(t, period, 6, j), top + 40, px + sx * 0.8, fy - sh * 0.4, px + sx * 0.7, fy + 10)
            ctx.close_path()
            ctx.set_source_rgba(*c, 0.9)
            ctx.fill()
    for j in (-1, 1):
        ellipse(ctx, fx + j * 40, fy + 18, 70, 16, j * 0.2)
        fill_stroke(ctx, rgb("#6A4028"), rgb("#3A2218"), 3)
    ctx.arc(fx, fy - 60, 520, 0, TAU)
    ctx.set_source(radial(fx, fy - 60, 10, 520, [(0, (1, 0.6, 0.25), 0.35 * flick), (1, (1, 0.5, 0.2), 0)]))
    ctx.fill()
    # Mantel with a mug of cocoa.
    rounded_rect(ctx, fx - 200, fy - 360, 400, 40, 10)
    fill_stroke(ctx, rgb("#7A4A2C"), rgb("#3A2218"), 4)
    rounded_rect(ctx, fx - 120, fy - 430, 62, 70, 12)
    fill_stroke(ctx, rgb(palette["accent"]), darker(rgb(palette["accent"]), 0.5), 4)
    for k in range(2):
        ctx.move_to(fx - 100 + k * 22, fy - 440)
        for j in range(5):
            ctx.line_to(fx - 100 + k * 22 + 8 * wave(t, period, 2, j * 0.15 + k * 0.4), fy - 440 - j * 16)
        ctx.set_source_rgba(1, 1, 1, 0.3)
        ctx.set_line_width(6)
        ctx.stroke()
    _bunting(ctx, t, period, palette)


def _bunting(ctx, t, period, palette):
    colours = [rgb(palette["accent"]), rgb("#F5C04A"), rgb(palette["trim"]), rgb("#6FC3B2")]
    sag = 60 + 6 * wave(t, period, 1)
    ctx.move_to(-40, 40)
    ctx.curve_to(200, 40 + sag * 1.6, 520, 40 + sag * 1.6, 760, 40)
    ctx.set_source_rgb(0.3, 0.2, 0.15)
    ctx.set_line_width(3)
    ctx.stroke()
    for k in range(11):
        u = (k + 0.5) / 11
        x = -40 + 800 * u
        y = 40 + sag * 1.6 * 3 * u * (1 - u) * 0.95
        ctx.move_to(x - 26, y)
        ctx.line_to(x + 26, y)
        ctx.line_to(x + 3 * wave(t, period, 2, k * 0.2), y + 58)
        ctx.close_path()
        fill_stroke(ctx, colours[k % 4], darker(colours[k % 4], 0.6), 3)


def studio(ctx, t, period, light, palette):
    accent = rgb(palette["accent"])
    base = rgb(palette.get("backdrop", "#FBD3E0"))
    ctx.set_source(radial(360, 520, 40, 1000, [(0, lighter(base, 0.55)), (0.6, base), (1, darker(mix(base, accent, 0.3), 0.85))]))
    ctx.paint()
    rnd = random.Random(3)
    for k in range(22):
        bx, by, br = rnd.uniform(-50, 770), rnd.uniform(-50, 1330), rnd.uniform(30, 90)
        c = rnd.choice((accent, (1, 1, 1), rgb("#F5C04A")))
        a = 0.22 * (0.7 + 0.3 * wave(t, period, 1, k * 0.13))
        ctx.arc(bx, by + 14 * wave(t, period, 1, k * 0.21), br, 0, TAU)
        ctx.set_source(radial(bx, by, br * 0.5, br, [(0, c, a), (1, c, 0)]))
        ctx.fill()
    for k in range(10):
        sx, sy = rnd.uniform(20, 700), rnd.uniform(40, 1240)
        a = 0.5 + 0.5 * wave(t, period, 2, k * 0.17)
        sparkle(ctx, sx, sy, 10 + 10 * a)
        ctx.set_source_rgba(1, 1, 1, 0.8 * a)
        ctx.fill()


def meadow(ctx, t, period, light, palette):
    ctx.set_source(linear(0, -100, 0, 900, [(0, rgb("#8FD0F5")), (1, rgb("#E6F6FF"))]))
    ctx.paint()
    ctx.arc(120, 170, 220, 0, TAU)
    ctx.set_source(radial(120, 170, 20, 220, [(0, (1, 1, 0.85), 0.9), (1, (1, 1, 0.8), 0)]))
    ctx.fill()
    for i, (x, y, s) in enumerate(((300, 160, 1.0), (-60, 380, 0.8), (520, 330, 0.7))):
        _cloud(ctx, x + 20 * wave(t, period, 1, i * 0.3), y, s, 0.9)
    for y, c in ((760, "#9AD37A"), (860, "#7CC15F"), (980, "#64AE4C")):
        ctx.move_to(-400, y + 80)
        ctx.curve_to(0, y - 90, 400, y + 60, 1120, y - 40)
        ctx.line_to(1120, 1900)
        ctx.line_to(-400, 1900)
        ctx.close_path()
        ctx.set_source(linear(0, y - 80, 0, y + 400, [(0, lighter(rgb(c), 0.1)), (1, darker(rgb(c), 0.85))]))
        ctx.fill()
    rnd = random.Random(9)
    for k in range(60):
        fx, fy = rnd.uniform(-60, 780), rnd.uniform(900, 1300)
        c = rnd.choice((rgb(palette["accent"]), (1, 1, 1), (1, 0.85, 0.35), rgb("#B49BFF")))
        sway = 4 * wave(t, period, 1, fx / 700)
        for p in range(5):
            a = p * TAU / 5
            ctx.arc(fx + sway + 7 * math.cos(a), fy + 7 * math.sin(a), 6, 0, TAU)
            ctx.set_source_rgb(*c)
            ctx.fill()
        ctx.arc(fx + sway, fy, 4, 0, TAU)
        ctx.set_source_rgb(1, 0.8, 0.3)
        ctx.fill()


def night(ctx, t, period, light, palette):
    ctx.set_source(linear(0, -100, 0, 1400, [(0, rgb("#1B1640")), (0.6, rgb("#3B2C6E")), (1, rgb("#7A4C8E"))]))
    ctx.paint()
    rnd = random.Random(21)
    for k in range(90):
        sx, sy, sr = rnd.uniform(-40, 760), rnd.uniform(-40, 1300), rnd.uniform(1.5, 4)
        a = 0.55 + 0.45 * wave(t, period, rnd.choice((1, 2, 3)), k * 0.11)
        ctx.arc(sx, sy, sr, 0, TAU)
        ctx.set_source_rgba(1, 1, 0.95, a)
        ctx.fill()
    ctx.arc(560, 220, 240, 0, TAU)
    ctx.set_source(radial(560, 220, 30, 240, [(0, (1, 0.95, 0.8), 0.5), (1, (1, 0.9, 0.8), 0)]))
    ctx.fill()
    # A crescent: the moon's disc with an offset disc cut away.
    ctx.push_group()
    ctx.arc(560, 220, 70, 0, TAU)
    ctx.set_source_rgb(1, 0.97, 0.86)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.arc(592, 198, 60, 0, TAU)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.pop_group_to_source()
    ctx.paint()
    _string_lights(ctx, t, period, -60, 860, 780, 900, "evening")


SETTINGS = {"terrace": terrace, "cafe": cafe, "lodge": lodge}
BACKDROPS = {"studio": studio, "meadow": meadow, "night": night}


def tint(ctx, light, strength=1.0):
    """Warm or cool light over the whole picture, so the character sits in the scene."""
    colour, alpha = {"day": ((1, 1, 1), 0.0), "golden": ((1, 0.62, 0.3), 0.11), "evening": ((0.42, 0.32, 0.75), 0.11)}[light]
    if alpha:
        ctx.set_source_rgba(*colour, alpha * strength)
        ctx.paint()


# ---------------------------------------------------------------------------------------------
# Particles of joy: confetti, hearts and twinkles, deterministic from a seed.

def celebration(ctx, t, amount, seed, palette, hearts=True):
    if amount <= 0:
        return
    rnd = random.Random(seed)
    colours = [rgb(palette["accent"]), rgb("#F5C04A"), rgb("#FF8FB3"), rgb("#6FC3B2"), rgb("#9D8CFF"), (1, 1, 1)]
    for k in range(70):
        x0, v, delay, spin = rnd.uniform(-20, 740), rnd.uniform(320, 520), rnd.uniform(0, 0.8), rnd.uniform(-8, 8)
        c = rnd.choice(colours)
        u = t - delay
        if u < 0:
            continue
        x = x0 + 30 * math.sin(u * 3 + k)
        y = -40 + v * u
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(spin * u)
        ctx.scale(1, abs(math.cos(u * 5 + k)) * 0.8 + 0.2)
        ctx.rectangle(-9, -5, 18, 10)
        ctx.set_source_rgba(*c, amount)
        ctx.fill()
        ctx.restore()
    if hearts:
        for k in range(9):
            x0, delay = rnd.uniform(80, 640), rnd.uniform(0, 1.0)
            u = t - delay
            if u < 0:
                continue
            heart(ctx, x0 + 20 * math.sin(u * 4 + k), 900 - u * 260, 22 + 8 * math.sin(k))
            ctx.set_source_rgba(*rgb("#FF6F9A"), amount * max(0.0, 1 - u / 2.2))
            ctx.fill()
    for k in range(12):
        sx, sy, ph = rnd.uniform(40, 680), rnd.uniform(80, 1100), rnd.uniform(0, 1)
        a = max(0.0, math.sin(TAU * (t * 1.5 + ph)))
        sparkle(ctx, sx, sy, 26 * a)
        ctx.set_source_rgba(1, 0.95, 0.7, amount * a)
        ctx.fill()


def giggle_marks(ctx, amount, t, centre):
    """Little twinkles and hearts round the head while the character laughs."""
    if amount <= 0:
        return
    cx, cy = centre
    for k in range(5):
        a = -math.pi / 2 + (k - 2) * 0.55
        r = 250 + 16 * math.sin(TAU * (t * 2 + k * 0.2))
        x, y = cx + r * math.cos(a) * 1.15, cy + r * math.sin(a) * 0.9
        if k % 2:
            heart(ctx, x, y, 20)
            ctx.set_source_rgba(*rgb("#FF6F9A"), amount * 0.95)
        else:
            sparkle(ctx, x, y, 22 + 6 * math.sin(TAU * (t * 2 + k * 0.3)))
            ctx.set_source_rgba(1, 0.9, 0.5, amount)
        ctx.fill()
