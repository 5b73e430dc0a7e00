"""Checks of the demo media generator that catch what a viewer would see: jumps at a loop's seam or
at a cross-fade, area points off the art, and broken descriptions that fail without saying where."""
import json
import os
import sys
import tempfile
import unittest

import cairo

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from reelcontent import audio, main, render  # noqa: E402
from reelcontent.describe import DescriptionError, load_character, load_characters, load_clips  # noqa: E402
from reelcontent.motion import pose_at  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content")
W, H = 72, 128


def pixels(scene, t):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, W, H)
    render.draw_frame(cairo.Context(surface), scene, t, W, H)
    surface.flush()
    return bytes(surface.get_data())


def largest_difference(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def scenes_of(clip):
    """The clip's scene for every character (and area, for per-area clips)."""
    for d in load_characters():
        if "{a}" in clip["file"]:
            for area in d["areas"]:
                yield f"ep{d['episode']} area {area['id']}", main._scene(d, clip, area_part=area["part"])
        elif "{c}" in clip["file"]:
            for chapter in d["chapters"]:
                yield f"ep{d['episode']} chapter {chapter['id']}", main._scene(d, clip, chapter=chapter)
        else:
            yield f"ep{d['episode']}", main._scene(d, clip)


class ClipTest(unittest.TestCase):
    def setUp(self):
        self.clips = load_clips()

    def clip(self, suffix):
        return next(c for g in ("perArea", "perChapter", "perEpisode") for c in self.clips[g] if c["file"].endswith(suffix))

    def test_every_loop_ends_where_it_starts(self):
        loops = [c for g in ("perArea", "perChapter", "perEpisode") for c in self.clips[g] if c.get("loop")]
        self.assertGreaterEqual(len(loops), 10)
        for clip in loops:
            for name, scene in scenes_of(clip):
                with self.subTest(clip=clip["file"], scene=name):
                    # The frame after the last is the first again.
                    self.assertLessEqual(largest_difference(pixels(scene, 0.0), pixels(scene, scene.period)), 2)

    def test_loops_move(self):
        for clip in (self.clip("area-{a}-idle.mp4"), self.clip("chapter-{c}.mp4")):
            clip = dict(clip)
            for name, scene in list(scenes_of(clip))[:2]:
                with self.subTest(clip=clip["file"], scene=name):
                    self.assertGreater(largest_difference(pixels(scene, 0.0), pixels(scene, 1.3)), 20)

    def test_the_smile_is_entered_on_the_idle_loops_first_frame(self):
        idle, smile = self.clip("area-{a}-idle.mp4"), self.clip("area-{a}-smile.mp4")
        for (name, idle_scene), (_, smile_scene) in zip(scenes_of(idle), scenes_of(smile)):
            with self.subTest(scene=name):
                self.assertEqual(pixels(idle_scene, 0.0), pixels(smile_scene, smile_scene.entry))
                # ...and then it really smiles.
                pose, level = pose_at(smile_scene.expression, smile_scene.motion, smile_scene.entry + 1.0, smile_scene.period)
                self.assertEqual(level, 1.0)
                self.assertGreater(pose["squint"], 0.5)
                self.assertGreater(pose["blush"], 0.7)

    def test_each_area_ends_with_a_final_video_of_its_own(self):
        final = self.clip("area-{a}-final.mp4")
        for d in load_characters():
            frames = {}
            for area in d["areas"]:
                scene = main._scene(d, final, area_part=area["part"])
                frames[area["id"]] = b"".join(pixels(scene, t) for t in (0.6, 1.2, 1.8))
            with self.subTest(episode=d["episode"]):
                self.assertEqual(len(set(frames.values())), len(frames), "two areas share a final video")

    def test_the_smile_reverse_relaxes_into_idle_when_played_backwards(self):
        clip = self.clip("split-{a}-smile-reverse.mp4")
        self.assertGreaterEqual(round(clip["seconds"] * render.FPS), 96)
        first, level0 = pose_at(clip["expression"], clip["motion"], 0.0, clip["seconds"])
        idle, _ = pose_at("idle", "idle", 0.0, 4.0)
        last, level95 = pose_at(clip["expression"], clip["motion"], 95 / render.FPS, clip["seconds"])
        self.assertEqual((level0, level95), (0.0, 1.0))
        for key in ("smile", "open", "squint", "blush", "blink_l", "bob", "tilt"):
            self.assertAlmostEqual(first[key], idle[key], places=6, msg=key)
        # No blinks: a blink backwards at double speed reads as a twitch.
        for frame in range(96):
            pose, _ = pose_at(clip["expression"], clip["motion"], frame / render.FPS, clip["seconds"])
            self.assertEqual(pose["blink_l"], 0.0)

    def test_laughter_shuts_the_eyes_and_opens_the_mouth(self):
        clip = self.clip("split-{a}-laughter.mp4")
        for t in (0.0, 0.4, 1.1):
            pose, _ = pose_at(clip["expression"], clip["motion"], t, clip["seconds"])
            self.assertEqual(pose["happy_eyes"], 1.0)
            self.assertGreater(pose["open"], 0.5)


class PointsTest(unittest.TestCase):
    def test_the_repositorys_area_points_sit_on_the_art(self):
        self.assertEqual(main.check_points(CONTENT), [])

    def test_a_point_off_its_part_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            for d in load_characters():
                src = os.path.join(CONTENT, "episodes", f"ep{d['episode']}", "episode.json")
                dst = os.path.join(folder, "episodes", f"ep{d['episode']}")
                os.makedirs(dst)
                with open(src, encoding="utf-8") as f:
                    data = json.load(f)
                if d["episode"] == 2:
                    data["episodeData"]["chapters"][1]["points"][0]["screenPos"] = {"x": 0.01, "y": 0.01}
                with open(os.path.join(dst, "episode.json"), "w", encoding="utf-8") as f:
                    json.dump(data, f)
            problems = main.check_points(folder)
        self.assertEqual(len(problems), 1)
        self.assertIn("ep2", problems[0])
        self.assertIn("chapters[1].points[0].screenPos", problems[0])


class DescriptionTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        with open(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "characters", "ep1.json"), encoding="utf-8") as f:
            self.good = json.load(f)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, text):
        path = os.path.join(self.folder.name, "broken.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_broken_descriptions_name_the_file_and_field(self):
        def without(obj, *keys):
            obj = json.loads(json.dumps(obj))
            target = obj
            for k in keys[:-1]:
                target = target[k]
            del target[keys[-1]]
            return obj

        def replaced(obj, value, *keys):
            obj = json.loads(json.dumps(obj))
            target = obj
            for k in keys[:-1]:
                target = target[k]
            target[keys[-1]] = value
            return obj

        cases = [
            (json.dumps(without(self.good, "palette", "skin")), "palette.skin: missing"),
            (json.dumps(replaced(self.good, "peach", "palette", "hair")), "palette.hair: expected a colour"),
            (json.dumps(replaced(self.good, "mohawk", "features", "hair")), "features.hair: expected one of"),
            (json.dumps(replaced(self.good, "moon", "chapters", 1, "light")), "chapters[1].light: expected one of"),
            (json.dumps(replaced(self.good, "left-foot", "areas", 2, "part")), "areas[2].part: expected one of"),
            (json.dumps(replaced(self.good, "1", "episode")), "episode: expected int"),
            ('{"episode": 1,', "not valid JSON"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(DescriptionError) as caught:
                    load_character(self.write(text))
                self.assertIn("broken.json", str(caught.exception))
                self.assertIn(message, str(caught.exception))

    def test_the_good_description_loads(self):
        self.assertEqual(load_character(self.write(json.dumps(self.good)))["name"], self.good["name"])


class SoundTest(unittest.TestCase):
    def test_notes_past_the_end_wrap_round_to_the_start(self):
        buf = [0.0] * 10
        audio._add(buf, 7, [1.0] * 5)
        self.assertEqual(buf, [1.0, 1.0, 0, 0, 0, 0, 0, 1.0, 1.0, 1.0])

    def test_tracks_are_whole_bars_of_at_least_a_minute(self):
        for track in main.load_sounds()["music"]:
            with self.subTest(track=track["file"]):
                bars, seconds = audio.track_length(track)
                self.assertGreaterEqual(seconds, 60.0)
                self.assertAlmostEqual(seconds, bars * 240.0 / track["tempo"])


if __name__ == "__main__":
    unittest.main()
