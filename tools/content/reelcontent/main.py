"""The demo media's generator, run by tools/make-content.

  table                 every file it makes, the slowest first, one a line
  make PATH PART        makes PATH (relative to the content folder), written to the file PART
  points                the chapters' area point positions that follow the art
  check-points DIR      whether DIR's episode files place their area points on the art
  place-points DIR      moves the area points in DIR's episode files onto the art
  screenshots DIR       the README's pictures
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import zlib

from . import audio, icons, render, scenes, splash, ui
from .character import Look, anchors, REST_POSE
from .describe import DescriptionError, load_characters, load_clips, load_sounds
from .motion import POSES
from .paint import mix, rgb

UI_ACCENT = "#E85D8A"
CANVAS_SCALE = 1080 / 720
CANVAS_WIDTH, CANVAS_HEIGHT = 1080, 1920
POINT_TOLERANCE = 45


def _fmt(template, **values):
    return template.format(**values)


def _scene(d, clip, area_part=None, chapter=None):
    backdrop = clip.get("backdrop", "setting")
    if backdrop == "setting":
        backdrop = d["setting"]
    light = clip.get("light", "default")
    if light == "default":
        light = d["light"]
    pose = clip.get("pose", "rest")
    if chapter is not None:
        pose, light = chapter["pose"], chapter["light"]
    camera = clip.get("camera", "full")
    camera = render.AREA_CAMERAS[area_part] if camera == "area" else render.CAMERAS[camera]
    motion = clip.get("motion", "idle")
    if motion == "react":
        motion = render.AREA_MOTIONS[area_part]
    period = float(clip.get("seconds", 4.0))
    return render.Scene(Look(d), d["palette"], backdrop, light, camera, clip["expression"], motion, pose, period,
                        seed=zlib.crc32(clip["file"].encode()), particles=bool(clip.get("particles")),
                        entry=float(clip.get("entry", 0.0)))


def table():
    """path -> (cost, maker): every file with the work that makes it."""
    clips = load_clips()
    sounds = load_sounds()
    jobs = {}

    def add(path, cost, maker):
        if path in jobs:
            raise DescriptionError(f"{path} would be made twice: two descriptions name it")
        jobs[path] = (cost, maker)

    def add_clip(path, scene, clip):
        if path.endswith(".mp4"):
            seconds = float(clip["seconds"])
            add(path, seconds * 30, lambda part: render.video(scene, seconds, part))
        else:
            w, h = clip["size"]
            add(path, 2, lambda part: render.picture(scene, float(clip["at"]), w, h, part))

    characters = load_characters()
    card = next(clip for clip in clips["perEpisode"] if clip["file"].endswith("/card.png"))
    add(ui.LOADING_PICTURE, 6,
        lambda part: splash.splash([_scene(d, dict(card, file=f"splash-{d['episode']}")) for d in characters], part))
    for d in characters:
        e = d["episode"]
        for area in d["areas"]:
            for clip in clips["perArea"]:
                add_clip(_fmt(clip["file"], e=e, a=area["id"]), _scene(d, clip, area_part=area["part"]), clip)
            icon = clips["perAreaIcon"]
            w = icon.get("size", [256, 256])[0]
            colour, accent = rgb(d["palette"]["outfitShade"]), rgb(d["palette"]["trim"])
            add(_fmt(icon["file"], e=e, a=area["id"]), 1,
                lambda part, g=area["part"], w=w, c=colour, a=accent: icons.badge(part, w, g, c, a))
        for chapter in d["chapters"]:
            for clip in clips["perChapter"]:
                add_clip(_fmt(clip["file"], e=e, c=chapter["id"]), _scene(d, clip, chapter=chapter), clip)
        named = {}
        for clip in clips["perEpisode"]:
            path = _fmt(clip["file"], e=e)
            if "of" in clip:
                source = named.get(_fmt(clip["of"], e=e))
                if source is None:
                    raise DescriptionError(f"tools/content/clips.json: {clip['file']}: 'of' names {clip['of']}, which no earlier clip makes")
                add_clip(path, _scene(d, source), clip)
            else:
                named[path] = clip
                add_clip(path, _scene(d, clip), clip)
        photo = clips["perPhoto"]
        for k, shot in enumerate(d["photos"], start=1):
            shot_clip = dict(shot, file=_fmt(photo["file"], e=e, k=k), size=photo["size"], at=photo["at"], seconds=4)
            add_clip(shot_clip["file"], _scene(d, shot_clip), shot_clip)
            # The gallery's square tile: the same photo, framed on the face and shoulders.
            thumb = dict(shot_clip, file=_fmt(clips["perPhotoThumb"]["file"], e=e, k=k), size=clips["perPhotoThumb"]["size"])
            scene = _scene(d, thumb)
            scene.camera = (scene.camera[0], 540.0, min(scene.camera[2], 560.0))
            add_clip(thumb["file"], scene, thumb)
        for tool in clips["tools"]:
            w = tool.get("size", [256, 256])[0]
            colour = mix(rgb(d["palette"]["accent"]), rgb(d["palette"]["outfit"]), 0.35)
            add(_fmt(tool["file"], e=e), 1, lambda part, g=tool["glyph"], w=w, c=colour: icons.badge(part, w, g, c, (1, 1, 1)))
    for icon in clips["icons"]:
        w = icon.get("size", [128, 128])[0]
        add(icon["file"], 1, lambda part, g=icon["glyph"], w=w: icons.badge(part, w, g, rgb(UI_ACCENT), (1, 1, 1)))
    for path, maker in ui.pictures().items():
        add(path, 1, maker)
    for track in sounds["music"]:
        add(track["file"], 120, lambda part, t=track: _encode(audio.compose(t), part, 4))
    for fx in sounds["effects"]:
        add(fx["file"], 1, lambda part, k=fx["kind"]: _encode(audio.effect(k), part, 5))
    return jobs


def _encode(samples, part, quality):
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "sound.wav")
        audio.write_wav(samples, wav)
        subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wav,
                        "-c:a", "libvorbis", "-q:a", str(quality), "-map_metadata", "-1", "-fflags", "+bitexact",
                        "-f", "ogg", part], check=True)


def chapter_points(d):
    """{chapter id: {part: (x, y)}} in reference-canvas units, as the chapter backgrounds show them."""
    out = {}
    for chapter in d["chapters"]:
        pose = dict(REST_POSE)
        pose.update(POSES[chapter["pose"]])
        out[chapter["id"]] = {part: (round(x * CANVAS_SCALE), round(y * CANVAS_SCALE)) for part, (x, y) in anchors(pose).items()}
    return out


def check_points(content):
    """Problems with the episodes' area points against the art, one a line."""
    problems = []
    for d in load_characters():
        e = d["episode"]
        path = os.path.join(content, "episodes", f"ep{e}", "episode.json")
        try:
            with open(path, encoding="utf-8") as f:
                episode = json.load(f)["episodeData"]
        except (OSError, ValueError, KeyError) as err:
            problems.append(f"{path}: cannot be read: {err}")
            continue
        parts = {a["id"]: a["part"] for a in d["areas"]}
        expected = chapter_points(d)
        for ci, chapter in enumerate(episode.get("chapters", [])):
            where = expected.get(chapter.get("id"))
            if where is None:
                problems.append(f"{path}: chapters[{ci}]: chapter {chapter.get('id')} has no art in {os.path.basename(d['_path'])}")
                continue
            for pi, point in enumerate(chapter.get("points", [])):
                part = parts.get(point.get("girlAreaId"))
                field = f"chapters[{ci}].points[{pi}]"
                if part is None:
                    problems.append(f"{path}: {field}.girlAreaId: area {point.get('girlAreaId')} has no part in {os.path.basename(d['_path'])}")
                    continue
                x, y = where[part]
                pos = point.get("screenPos", {})
                # Positions are fractions of the screen; the art and the tolerance are in canvas units.
                dx, dy = pos.get("x", 0) * CANVAS_WIDTH - x, pos.get("y", 0) * CANVAS_HEIGHT - y
                if dx * dx + dy * dy > POINT_TOLERANCE ** 2:
                    fx, fy = screen_fraction(x, y)
                    problems.append(f"{path}: {field}.screenPos: the {part} is drawn at ({fx}, {fy}), the point is at ({pos.get('x')}, {pos.get('y')})")
    return problems


def screen_fraction(x, y):
    """A place on the canvas as the fractions of the chapter screen the episode files hold."""
    return round(x / CANVAS_WIDTH, 4), round(y / CANVAS_HEIGHT, 4)


def place_points(content):
    """Rewrites each point's screenPos where its part is drawn, keeping the files' layout."""
    pattern = re.compile(r'"screenPos":\s*\{\s*"x":\s*-?[0-9.]+,\s*"y":\s*-?[0-9.]+\s*\}')
    changed = []
    for d in load_characters():
        path = os.path.join(content, "episodes", f"ep{d['episode']}", "episode.json")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        episode = json.loads(text)["episodeData"]
        parts = {a["id"]: a["part"] for a in d["areas"]}
        expected = chapter_points(d)
        places = [expected[c["id"]][parts[p["girlAreaId"]]] for c in episode["chapters"] for p in c["points"]]
        found = list(pattern.finditer(text))
        if len(found) != len(places):
            raise DescriptionError(f"{path}: expected {len(places)} screenPos fields in the chapters, found {len(found)}")
        for match, (x, y) in reversed(list(zip(found, places))):
            fx, fy = screen_fraction(x, y)
            text = text[:match.start()] + f'"screenPos": {{"x": {fx}, "y": {fy}}}' + text[match.end():]
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        changed.append(path)
    return changed


def screenshots(folder):
    """Small stills for the README: each character's idle and smile, and one each of laughter,
    a chapter background and a gallery photo."""
    os.makedirs(folder, exist_ok=True)
    clips = load_clips()
    by_file = {c["file"]: c for group in ("perArea", "perEpisode") for c in clips[group]}
    made = []
    characters = load_characters()
    for d in characters:
        e = d["episode"]
        smile_area = next(a for a in d["areas"] if a["part"] == "smile")
        idle = by_file["StreamingAssets/ep{e}/area-{a}-idle.mp4"]
        smile = by_file["StreamingAssets/ep{e}/area-{a}-smile.mp4"]
        for name, clip, at in ((f"ep{e}-idle", idle, 0.5), (f"ep{e}-smile", smile, 2.4)):
            path = os.path.join(folder, name + ".png")
            render.picture(_scene(d, clip, area_part=smile_area["part"]), at, 360, 640, path)
            made.append(path)
    d = characters[-1]
    # The laughter layer seen whole rather than framed on an area.
    laughter = dict(by_file["StreamingAssets/ep{e}/split-{a}-laughter.mp4"], camera="upper",
                    file="StreamingAssets/ep{e}/split-laughter.mp4")
    extra = (("laughter", _scene(d, laughter), 0.3),
             ("chapter", _scene(characters[0], dict(clips["perChapter"][0]), chapter=characters[0]["chapters"][1]), 1.0),
             ("photo", _scene(characters[0], dict(characters[0]["photos"][2], file="photo", seconds=4)), 1.0))
    for name, scene, at in extra:
        path = os.path.join(folder, name + ".png")
        render.picture(scene, at, 360, 640, path)
        made.append(path)
    # Shrink to a palette, so the committed pictures stay small.
    for path in made:
        subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", path, "-vf",
                        "split[a][b];[a]palettegen=max_colors=192:stats_mode=full[p];[b][p]paletteuse=dither=sierra2_4a",
                        "-f", "image2", "-c:v", "png", path + ".tmp.png"], check=True)
        os.replace(path + ".tmp.png", path)
    return made


def main(argv):
    if not argv:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    command, args = argv[0], argv[1:]
    try:
        if command == "table" and not args:
            jobs = table()
            for path in sorted(jobs, key=lambda p: (-jobs[p][0], p)):
                print(path)
        elif command == "make" and len(args) == 2:
            jobs = table()
            if args[0] not in jobs:
                print(f"make-content: no description makes {args[0]}", file=sys.stderr)
                return 1
            jobs[args[0]][1](args[1])
        elif command == "points" and not args:
            for d in load_characters():
                for chapter, where in chapter_points(d).items():
                    print(f"ep{d['episode']} chapter {chapter}: " + ", ".join(f"{p} {x},{y}" for p, (x, y) in where.items()))
        elif command == "check-points" and len(args) == 1:
            problems = check_points(args[0])
            for p in problems:
                print(p, file=sys.stderr)
            return 1 if problems else 0
        elif command == "place-points" and len(args) == 1:
            for path in place_points(args[0]):
                print(path)
        elif command == "screenshots" and len(args) == 1:
            for path in screenshots(args[0]):
                print(path)
        else:
            print(__doc__.strip(), file=sys.stderr)
            return 2
    except DescriptionError as e:
        print(f"make-content: {e}", file=sys.stderr)
        return 1
    return 0
