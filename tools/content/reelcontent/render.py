"""Frames of a scene (backdrop, character, particles, light), written as H.264 clips or PNGs."""
import math
import subprocess

import cairo

from . import character, scenes
from .motion import pose_at
from .paint import radial

FPS = 30

# Cameras: the stage point at the picture's centre and the stage width the picture shows.
CAMERAS = {
    "full": (360.0, 640.0, 720.0),
    "card": (360.0, 610.0, 640.0),
    "upper": (360.0, 600.0, 600.0),
    "face": (360.0, 480.0, 440.0),
    "avatar": (360.0, 520.0, 470.0),
}
AREA_CAMERAS = {
    "left-hand": (300.0, 770.0, 610.0),
    "right-hand": (420.0, 770.0, 610.0),
    "shoulder": (420.0, 650.0, 540.0),
    "hair": (360.0, 540.0, 500.0),
    "smile": (360.0, 540.0, 450.0),
}
AREA_MOTIONS = {"left-hand": "wiggle-l", "right-hand": "wiggle-r", "shoulder": "shrug", "hair": "toss", "smile": "giggle"}
PARTS = tuple(AREA_CAMERAS)


class Scene:
    """Everything one clip or picture needs: who, where, in which light, doing what."""

    def __init__(self, look, palette, backdrop, light, camera, expression, motion, pose="rest", period=4.0, seed=1,
                 particles=False, entry=0.0):
        self.look, self.palette = look, palette
        self.backdrop, self.light, self.camera = backdrop, light, camera
        self.expression, self.motion, self.pose = expression, motion, pose
        self.period, self.seed, self.particles = period, seed, particles
        # The clip is entered at `entry` seconds: there the body and the scene are where an idle
        # clip starts, so a cross-fade from idle does not jump.
        self.entry = entry


def apply_camera(ctx, width, height, camera, parallax=1.0):
    cx, cy, view = camera
    cx = 360 + (cx - 360) * parallax
    cy = 640 + (cy - 640) * parallax
    scale = (width / 720.0) * (720.0 / view) ** parallax
    ctx.translate(width / 2, height / 2)
    ctx.scale(scale, scale)
    ctx.translate(-cx, -cy)


def draw_backdrop(ctx, scene, t, width, height):
    """The setting, drawn small and scaled up: a soft focus that lets the character stand out."""
    factor = 3
    bw, bh = math.ceil(width / factor), math.ceil(height / factor)
    small = cairo.ImageSurface(cairo.FORMAT_RGB24, bw, bh)
    bctx = cairo.Context(small)
    bctx.scale(bw / width, bh / height)
    apply_camera(bctx, width, height, scene.camera, parallax=0.55)
    paint = scenes.SETTINGS.get(scene.backdrop) or scenes.BACKDROPS[scene.backdrop]
    paint(bctx, t, scene.period, scene.light, scene.palette)
    ctx.save()
    ctx.scale(width / bw, height / bh)
    ctx.set_source_surface(small, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BILINEAR)
    ctx.get_source().set_extend(cairo.EXTEND_PAD)
    ctx.paint()
    ctx.restore()


def draw_frame(ctx, scene, t, width, height):
    tau = (t - scene.entry) % scene.period
    draw_backdrop(ctx, scene, tau, width, height)
    pose, level = pose_at(scene.expression, scene.motion, t, scene.period, scene.pose, tau)
    ctx.save()
    apply_camera(ctx, width, height, scene.camera)
    # Drawn once into a group, which also casts a soft shadow that grounds the figure in the scene.
    ctx.push_group()
    character.draw(ctx, scene.look, pose)
    figure = ctx.pop_group()
    ctx.save()
    ctx.translate(14, 10)
    ctx.set_source_rgba(0.12, 0.06, 0.16, 0.22)
    ctx.mask(figure)
    ctx.restore()
    ctx.set_source(figure)
    ctx.paint()
    if scene.expression in ("laughter",) or (scene.expression == "hard-smile" and scene.motion != "idle"):
        scenes.giggle_marks(ctx, 0.9, t, character.head_matrix(pose).transform_point(*character.HEAD))
    if scene.particles:
        scenes.celebration(ctx, t, level, scene.seed, scene.palette)
    ctx.restore()
    ctx.set_source_surface(_overlay(width, height, scene.light), 0, 0)
    ctx.paint()


_overlays = {}


def _overlay(width, height, light):
    """The light's tint and a soft vignette, drawn once per size and light."""
    key = (width, height, light)
    if key not in _overlays:
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        ctx = cairo.Context(surface)
        scenes.tint(ctx, light)
        ctx.rectangle(0, 0, width, height)
        ctx.set_source(radial(width / 2, height * 0.45, min(width, height) * 0.45, max(width, height) * 0.75,
                              [(0, (0, 0, 0), 0.0), (1, (0.08, 0.05, 0.12), 0.28)]))
        ctx.fill()
        _overlays[key] = surface
    return _overlays[key]


def picture(scene, t, width, height, path):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    draw_frame(cairo.Context(surface), scene, t, width, height)
    surface.write_to_png(path)


def video(scene, seconds, path, width=720, height=1280):
    frames = round(seconds * FPS)
    command = ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
               "-f", "rawvideo", "-pix_fmt", "bgra", "-s", f"{width}x{height}", "-r", str(FPS), "-i", "-",
               "-frames:v", str(frames), "-c:v", "libx264", "-preset", "superfast", "-crf", "21", "-pix_fmt", "yuv420p",
               "-threads", "1", "-g", "30", "-an", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
               "-movflags", "+faststart", "-f", "mp4", path]
    process = subprocess.Popen(command, stdin=subprocess.PIPE)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    try:
        for i in range(frames):
            ctx.save()
            draw_frame(ctx, scene, i / FPS, width, height)
            ctx.restore()
            surface.flush()
            process.stdin.write(surface.get_data())
        process.stdin.close()
    except BrokenPipeError:
        pass
    if process.wait() != 0:
        raise RuntimeError(f"ffmpeg could not encode {path}")
