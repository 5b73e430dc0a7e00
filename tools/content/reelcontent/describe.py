"""Reads and checks the authored descriptions: characters, the clip list and the sound list.

A broken description stops the run with an error naming the file and the field.
"""
import glob
import json
import os
import re

from .audio import NOTE_NAMES, NUMERALS
from .motion import FACES, POSES
from .render import AREA_CAMERAS, CAMERAS
from . import scenes

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COLOUR = re.compile(r"^#[0-9A-Fa-f]{6}$")
PALETTE_KEYS = ("skin", "skinShade", "blush", "hair", "hairShine", "eyes", "outfit", "outfitShade", "trim", "accent", "line")
EXPRESSIONS = ("idle", "smile", "smile-grow", "celebrate", "wink") + tuple(FACES)
MOTIONS = ("idle", "giggle", "wiggle-l", "wiggle-r", "shrug", "toss", "laugh", "cheer", "wave", "calm", "pose", "react")


class DescriptionError(Exception):
    pass


def _load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise DescriptionError(f"{_rel(path)}: cannot be read: {e.strerror}")
    except json.JSONDecodeError as e:
        raise DescriptionError(f"{_rel(path)}: not valid JSON: {e.msg} at line {e.lineno}, column {e.colno}")


def _rel(path):
    return os.path.relpath(path, os.path.dirname(os.path.dirname(HERE)))


class _Checker:
    def __init__(self, path):
        self.path = path

    def fail(self, field, message):
        raise DescriptionError(f"{_rel(self.path)}: {field}: {message}")

    def get(self, obj, key, field, kind, choices=None, optional=False, default=None):
        name = f"{field}.{key}" if field else key
        if not isinstance(obj, dict):
            self.fail(field or "(top)", "expected an object")
        if key not in obj:
            if optional:
                return default
            self.fail(name, "missing")
        value = obj[key]
        if kind is float and isinstance(value, int) and not isinstance(value, bool):
            value = float(value)
        if not isinstance(value, kind) or isinstance(value, bool) and kind is not bool:
            self.fail(name, f"expected {kind.__name__}, found {json.dumps(value)}")
        if choices is not None and value not in choices:
            self.fail(name, f"expected one of {', '.join(sorted(choices))}; found {json.dumps(value)}")
        return value


def load_character(path):
    c = _Checker(path)
    d = _load(path)
    c.get(d, "episode", "", int)
    c.get(d, "name", "", str)
    palette = c.get(d, "palette", "", dict)
    for key in PALETTE_KEYS + tuple(k for k in ("lips", "backdrop") if k in palette):
        value = c.get(palette, key, "palette", str)
        if not COLOUR.match(value):
            c.fail(f"palette.{key}", f"expected a colour like #RRGGBB, found {json.dumps(value)}")
    features = c.get(d, "features", "", dict)
    c.get(features, "hair", "features", str, ("long", "bob", "curly"))
    c.get(features, "outfit", "features", str, ("dress", "cardigan", "sweater"))
    c.get(features, "sleeves", "features", str, ("long", "short"), optional=True)
    c.get(features, "accessory", "features", str, ("none", "flower", "star", "earmuffs"), optional=True)
    size = c.get(features, "eyeSize", "features", float, optional=True, default=1.0)
    if not 0.7 <= size <= 1.3:
        c.fail("features.eyeSize", f"expected 0.7 to 1.3, found {size}")
    c.get(d, "setting", "", str, tuple(scenes.SETTINGS))
    c.get(d, "light", "", str, scenes.LIGHTS)
    areas = c.get(d, "areas", "", list)
    for i, area in enumerate(areas):
        c.get(area, "id", f"areas[{i}]", int)
        c.get(area, "part", f"areas[{i}]", str, tuple(AREA_CAMERAS))
    chapters = c.get(d, "chapters", "", list)
    for i, chapter in enumerate(chapters):
        c.get(chapter, "id", f"chapters[{i}]", int)
        c.get(chapter, "pose", f"chapters[{i}]", str, tuple(POSES))
        c.get(chapter, "light", f"chapters[{i}]", str, scenes.LIGHTS)
    photos = c.get(d, "photos", "", list)
    for i, photo in enumerate(photos):
        _check_shot(c, photo, f"photos[{i}]")
    d["_path"] = path
    return d


def _check_shot(c, shot, field, need_file=False):
    if need_file:
        c.get(shot, "file", field, str)
    c.get(shot, "expression", field, str, EXPRESSIONS)
    c.get(shot, "motion", field, str, MOTIONS, optional=True)
    c.get(shot, "pose", field, str, tuple(POSES), optional=True)
    camera = c.get(shot, "camera", field, str, tuple(CAMERAS) + ("area",), optional=True)
    c.get(shot, "backdrop", field, str, ("setting",) + tuple(scenes.BACKDROPS) + tuple(scenes.SETTINGS), optional=True)
    c.get(shot, "light", field, str, scenes.LIGHTS + ("default",), optional=True)
    return camera


def load_characters():
    paths = sorted(glob.glob(os.path.join(HERE, "characters", "*.json")))
    if not paths:
        raise DescriptionError(f"{_rel(os.path.join(HERE, 'characters'))}: no character descriptions")
    out = [load_character(p) for p in paths]
    seen = {}
    for d in out:
        if d["episode"] in seen:
            raise DescriptionError(f"{_rel(d['_path'])}: episode: {d['episode']} is also the episode of {_rel(seen[d['episode']])}")
        seen[d["episode"]] = d["_path"]
    return sorted(out, key=lambda d: d["episode"])


def load_clips():
    path = os.path.join(HERE, "clips.json")
    c = _Checker(path)
    d = _load(path)
    for group in ("perArea", "perChapter", "perEpisode"):
        for i, clip in enumerate(c.get(d, group, "", list)):
            field = f"{group}[{i}]"
            c.get(clip, "file", field, str)
            if "of" in clip:
                c.get(clip, "of", field, str)
                c.get(clip, "at", field, float)
                continue
            _check_shot(c, clip, field)
            if clip["file"].endswith(".mp4"):
                seconds = c.get(clip, "seconds", field, float)
                if not 0.5 <= seconds <= 20:
                    c.fail(f"{field}.seconds", f"expected 0.5 to 20, found {seconds}")
                c.get(clip, "loop", field, bool, optional=True)
                entry = c.get(clip, "entry", field, float, optional=True, default=0.0)
                if not 0 <= entry < seconds:
                    c.fail(f"{field}.entry", f"expected 0 up to the clip's {seconds} s, found {entry}")
            else:
                c.get(clip, "size", field, list)
                c.get(clip, "at", field, float)
    for group in ("perPhoto", "perPhotoThumb", "perAreaIcon"):
        c.get(c.get(d, group, "", dict), "file", group, str)
    for group in ("tools", "icons"):
        for i, icon in enumerate(c.get(d, group, "", list)):
            c.get(icon, "file", f"{group}[{i}]", str)
            c.get(icon, "glyph", f"{group}[{i}]", str)
    return d


def load_sounds():
    path = os.path.join(HERE, "sounds.json")
    c = _Checker(path)
    d = _load(path)
    for i, track in enumerate(c.get(d, "music", "", list)):
        field = f"music[{i}]"
        c.get(track, "file", field, str)
        c.get(track, "key", field, str, tuple(NOTE_NAMES))
        tempo = c.get(track, "tempo", field, float)
        if not 50 <= tempo <= 180:
            c.fail(f"{field}.tempo", f"expected 50 to 180 beats a minute, found {tempo}")
        progression = c.get(track, "progression", field, list)
        if not progression:
            c.fail(f"{field}.progression", "expected at least one chord")
        for k, numeral in enumerate(progression):
            if numeral not in NUMERALS:
                c.fail(f"{field}.progression[{k}]", f"expected one of {', '.join(NUMERALS)}; found {json.dumps(numeral)}")
        c.get(track, "feel", field, str, ("lobby", "play"))
        c.get(track, "lead", field, str, ("bell", "marimba", "flute", "keys"))
        c.get(track, "seed", field, int)
    for i, fx in enumerate(c.get(d, "effects", "", list)):
        c.get(fx, "file", f"effects[{i}]", str)
        c.get(fx, "kind", f"effects[{i}]", str, ("pop", "button", "swipe", "popup", "fanfare", "close"))
    return d


def description_files():
    """Every file the media depend on, for the stamp."""
    files = [os.path.join(HERE, "clips.json"), os.path.join(HERE, "sounds.json")]
    files += sorted(glob.glob(os.path.join(HERE, "characters", "*.json")))
    files += sorted(glob.glob(os.path.join(HERE, "reelcontent", "*.py")))
    return files
