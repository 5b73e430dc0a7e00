"""The loading screen's art: the characters' cards fanned out over the night backdrop with drifting
hearts. The title and the loading heart are drawn by the game over it."""
import math
import random

import cairo

from . import render
from .paint import heart, linear, radial, rgb, rounded_rect
from .ui import ACCENT, ACCENT_LIGHT, NIGHT, PANEL

WIDTH, HEIGHT = 720, 1280
GOLD = rgb("#F5C04A")


def _card(scene, width, height):
    """One character's card: the scene in a rounded frame with a light edge."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    rounded_rect(ctx, 0, 0, width, height, 28)
    ctx.clip()
    inner = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    render.draw_frame(cairo.Context(inner), scene, 0.8, width, height)
    ctx.set_source_surface(inner, 0, 0)
    ctx.paint()
    ctx.reset_clip()
    rounded_rect(ctx, 2, 2, width - 4, height - 4, 26)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.set_line_width(4)
    ctx.stroke()
    return surface


def splash(scenes_, path):
    """`scenes_`: one card scene per character, in episode order (the middle one is drawn in front)."""
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    ctx.set_source(linear(0, 0, 0, HEIGHT, [(0, NIGHT), (0.55, PANEL), (1, NIGHT)]))
    ctx.paint()
    ctx.set_source(radial(WIDTH / 2, HEIGHT * 0.5, 40, WIDTH * 0.8, [(0, ACCENT, 0.35), (1, ACCENT, 0.0)]))
    ctx.paint()

    # Soft lights and hearts drifting up behind the cards; seeded, so every run draws the same picture.
    rng = random.Random(7)
    for _ in range(26):
        x, y, r = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT), rng.uniform(6, 26)
        ctx.set_source(radial(x, y, 0, r, [(0, GOLD, 0.35), (1, GOLD, 0.0)]))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    for _ in range(14):
        x, y, s = rng.uniform(30, WIDTH - 30), rng.uniform(80, HEIGHT - 80), rng.uniform(10, 24)
        heart(ctx, x, y, s)
        ctx.set_source_rgba(*ACCENT_LIGHT, rng.uniform(0.25, 0.55))
        ctx.fill()

    # The cards: side ones smaller and turned out, the middle one upright in front.
    count = len(scenes_)
    order = sorted(range(count), key=lambda i: -abs(i - (count - 1) / 2))
    for i in order:
        offset = i - (count - 1) / 2
        middle = abs(offset) < 0.5
        w, h = (300, 450) if middle else (240, 360)
        card = _card(scenes_[i], w, h)
        ctx.save()
        ctx.translate(WIDTH / 2 + offset * 210, HEIGHT * 0.53 + (0 if middle else 40))
        ctx.rotate(math.radians(offset * 9))
        # Shadow under each card.
        rounded_rect(ctx, -w / 2 + 8, -h / 2 + 14, w, h, 28)
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.fill()
        ctx.set_source_surface(card, -w / 2, -h / 2)
        ctx.paint()
        ctx.restore()
    surface.write_to_png(path)
