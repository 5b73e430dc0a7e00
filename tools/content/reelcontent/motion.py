"""What the character does in a clip: expression and motion tracks, as poses over time.

A track is a function of (t, period) for a clip of `period` seconds. Looping tracks only use
motions that repeat a whole number of times per period, so a loop's last frame leads into its first.
"""
import math

from .character import REST_POSE
from .paint import bump, ease_out, mix, smooth

TAU = 2 * math.pi

# Named hand placements in stage space (the viewer's left and right).
POSES = {
    "rest": {"hand_l": (180.0, 1030.0), "hand_r": (540.0, 1030.0)},
    "open": {"hand_l": (72.0, 1028.0), "hand_r": (648.0, 1028.0), "hand_l_rot": 0.35, "hand_r_rot": -0.35},
    "wave": {"hand_l": (210.0, 1005.0), "hand_r": (585.0, 505.0), "hand_r_rot": -0.3, "tilt": -0.04},
    "cheer": {"hand_l": (130.0, 330.0), "hand_r": (590.0, 330.0), "hand_l_rot": 0.4, "hand_r_rot": -0.4},
    "cheeks": {"hand_l": (240.0, 560.0), "hand_r": (480.0, 560.0), "hand_l_rot": -1.2, "hand_r_rot": 1.2, "tilt": 0.05},
    "heart": {"hand_l": (318.0, 880.0), "hand_r": (402.0, 880.0), "hand_l_rot": 0.9, "hand_r_rot": -0.9},
    "belly": {"hand_l": (262.0, 960.0), "hand_r": (458.0, 960.0), "hand_l_rot": 1.1, "hand_r_rot": -1.1},
    "think": {"hand_l": (205.0, 1045.0), "hand_r": (430.0, 640.0), "hand_r_rot": -1.6, "tilt": 0.07, "gaze_x": 0.6, "gaze_y": -0.5},
}

# Faces, as targets the tracks blend between.
FACES = {
    "rest": {"smile": 0.18, "open": 0.0, "squint": 0.0, "blush": 0.0, "brow": 0.0, "happy_eyes": 0.0},
    "light-smile": {"smile": 0.6, "open": 0.12, "squint": 0.3, "blush": 0.4, "brow": 0.3, "happy_eyes": 0.0},
    "hard-smile": {"smile": 1.0, "open": 0.5, "squint": 0.75, "blush": 0.9, "brow": 0.6, "happy_eyes": 0.0},
    "laughter": {"smile": 1.0, "open": 0.9, "squint": 1.0, "blush": 1.0, "brow": 0.8, "happy_eyes": 1.0},
}


def cycles(period, seconds_per_cycle):
    """A whole number of cycles per loop, as close as possible to the wanted rhythm."""
    return max(1, round(period / seconds_per_cycle))


def wave(t, period, seconds_per_cycle, phase=0.0):
    return math.sin(TAU * (cycles(period, seconds_per_cycle) * t / period + phase))


def blend(a, b, u):
    out = dict(a)
    for k, v in b.items():
        if isinstance(v, tuple):
            out[k] = tuple(x + (y - x) * u for x, y in zip(a.get(k, v), v))
        else:
            out[k] = a.get(k, 0.0) + (v - a.get(k, 0.0)) * u
    return out


def blinks(t, period, times):
    closed = 0.0
    for at in times:
        for shift in (-period, 0.0, period):
            d = abs(t - (at * period + shift))
            if d < 0.09:
                closed = max(closed, 1.0 - smooth(d / 0.09))
    return closed


# ---------------------------------------------------------------------------------------------
# Expression tracks: the face, and how far into a reaction the clip is (0 idle .. 1 full).

def _level_smile(t, period):
    # The clip is entered at 1.0 s: neutral there, a smile grows, holds, and eases back
    # before the loop comes round to 1.0 s again.
    if t < 1.0:
        return 1.0 - smooth(t / 1.0)
    return smooth((t - 1.0) / 0.55)


def expression(name, t, period):
    rest = FACES["rest"]
    if name == "idle":
        face, level = dict(rest), 0.0
    elif name in ("light-smile", "hard-smile"):
        face, level = dict(FACES[name]), 0.6 if name == "light-smile" else 1.0
        if name == "hard-smile":
            face["open"] += 0.15 * wave(t, period, 0.5)
    elif name == "smile":
        level = _level_smile(t, period)
        face = blend(rest, FACES["hard-smile"], level)
        face["open"] = max(0.0, face["open"] + 0.12 * level * wave(t, period, 0.5))
    elif name == "smile-grow":
        # Neutral at frame 0, full at frame 95: played backwards it relaxes into idle.
        level = smooth(t / (95 / 30))
        face = blend(rest, FACES["hard-smile"], level)
    elif name == "laughter":
        level = 1.0
        face = dict(FACES["laughter"])
        face["open"] = 0.78 + 0.22 * wave(t, period, 0.25)
    elif name == "celebrate":
        level = ease_out(t / 0.4)
        face = blend(rest, FACES["laughter"], level)
        face["open"] = face["open"] * (0.85 + 0.15 * math.sin(TAU * t * 3))
    elif name == "wink":
        level = 0.7
        face = dict(FACES["light-smile"])
    else:
        raise ValueError(f"unknown expression '{name}'")
    face["blink_l"] = face["blink_r"] = 0.0
    if face.get("happy_eyes", 0) < 0.5 and name != "smile-grow":
        b = blinks(t, period, (0.23, 0.74) if period >= 3 else (0.5,))
        face["blink_l"] = face["blink_r"] = b * (1 - 0.5 * level)
    face["wink"] = 1.0 if name == "wink" else 0.0
    return face, level


# ---------------------------------------------------------------------------------------------
# Motion tracks: the body.

def _idle_body(t, period, strength=1.0):
    return {
        "breath": 0.5 - 0.5 * math.cos(TAU * cycles(period, 4.0) * t / period),
        "lean": 0.012 * strength * wave(t, period, period),
        "tilt": 0.022 * strength * wave(t, period, period, 0.2),
        "hair_swing": 5 * strength * wave(t, period, period, 0.1),
        "head_dx": 2.0 * wave(t, period, period, 0.15),
    }


def _glance(t, period):
    g = bump(t / period, 0.52, 0.66, 0.06)
    return {"gaze_x": 0.9 * g, "gaze_y": -0.25 * g, "head_dx": 6.0 * g}


def motion(name, t, period, level, base):
    """The body's pose for a motion; `base` holds the clip's hand placement."""
    pose = dict(base)
    body = _idle_body(t, period)
    giggle = level * abs(wave(t, period, 0.34))
    if name == "idle":
        glance = _glance(t, period)
        body["head_dx"] += glance.pop("head_dx")
        body.update(glance)
        for side, ph in (("l", 0.0), ("r", 0.5)):
            x, y = pose["hand_" + side]
            pose["hand_" + side] = (x + 3 * wave(t, period, period, ph), y - 5 * body["breath"])
    elif name in ("giggle", "wiggle-l", "wiggle-r", "shrug", "toss"):
        body["bob"] = -7 * giggle
        body["tilt"] += 0.05 * level * wave(t, period, 0.68)
        body["hair_swing"] += 8 * level * wave(t, period, 0.68, 0.1)
        body["gaze_x"] = 0.0
        if name.startswith("wiggle"):
            side = name[-1]
            x, y = pose["hand_" + side]
            pose["hand_" + side] = (x + 14 * level * wave(t, period, 0.2), y - 30 * level + 8 * level * wave(t, period, 0.25, 0.3))
            pose["hand_" + side + "_rot"] = pose.get("hand_" + side + "_rot", 0.0) + 0.45 * level * wave(t, period, 0.2)
            body["lean"] += (0.03 if side == "l" else -0.03) * level
        elif name == "shrug":
            body["shrug"] = 22 * level + 4 * level * wave(t, period, 0.34)
            body["tilt"] += 0.09 * level
        elif name == "toss":
            body["tilt"] += -0.08 * level
            body["hair_swing"] += 20 * level * wave(t, period, 0.5)
    elif name == "laugh":
        bounce = abs(wave(t, period, 0.5))
        body["bob"] = -18 * bounce
        body["tilt"] += 0.1 * wave(t, period, 1.0)
        for side in ("l", "r"):
            x, y = pose["hand_" + side]
            pose["hand_" + side] = (x, y - 16 * bounce)
        body["shrug"] = 10 * bounce
        body["hair_swing"] += 12 * wave(t, period, 1.0, 0.1)
        body["lean"] += 0.02 * wave(t, period, 1.0)
    elif name == "cheer":
        up = ease_out(t / 0.45)
        pose = blend(pose, POSES["cheer"], up)
        hop = abs(math.sin(TAU * t * 1.2)) * up
        body["bob"] = -28 * hop
        body["hair_swing"] += 14 * math.sin(TAU * t * 1.2)
        for side in ("l", "r"):
            x, y = pose["hand_" + side]
            pose["hand_" + side] = (x + 10 * math.sin(TAU * t * 2.4) * up, y - 20 * hop)
    elif name == "wave":
        pose["hand_r_rot"] = pose.get("hand_r_rot", 0.0) + 0.45 * wave(t, period, 0.6)
        x, y = pose["hand_r"]
        pose["hand_r"] = (x + 22 * wave(t, period, 0.6), y)
        body["tilt"] += 0.03 * wave(t, period, period)
    elif name == "calm":
        # Slow and symmetric, so the clip reads as well backwards.
        body = _idle_body(0.0, period)
        body["breath"] = 0.5 - 0.5 * math.cos(TAU * t / period)
        body["tilt"] += 0.03 * level
        body["hair_swing"] += 4 * level
    elif name == "pose":
        # Cycles through poses and back to the first.
        order = ["rest", "wave", "cheeks", "heart", "rest"]
        u = (t / period) * (len(order) - 1)
        i = min(int(u), len(order) - 2)
        k = smooth((u - i) * 1.6 - 0.3)
        a, b = dict(base), dict(base)
        a.update(POSES[order[i]])
        b.update(POSES[order[i + 1]])
        pose = blend(a, b, k)
    else:
        raise ValueError(f"unknown motion '{name}'")
    for k, v in body.items():
        if isinstance(v, float) or isinstance(v, int):
            pose[k] = pose.get(k, 0.0) + v if k in ("tilt", "lean", "hair_swing") and k in pose else v
    return pose


def pose_at(expression_name, motion_name, t, period, base_pose="rest", body_time=None):
    """The pose at clip time t; the body moves on `body_time` (t unless the clip has an entry point)."""
    base = dict(REST_POSE)
    base.update(POSES[base_pose])
    face, level = expression(expression_name, t, period)
    pose = motion(motion_name, t if body_time is None else body_time, period, level, base)
    pose.update(face)
    return pose, level
