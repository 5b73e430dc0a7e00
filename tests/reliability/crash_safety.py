#!/usr/bin/env python3
"""Kills the game's real save flow with SIGKILL at random moments and checks the store after each kill.

The flow is a headless run of win_second_area.txt: the player picks episode 1's third area, which saves
the progress, and wins it, which saves it again with the area complete. Before the trials a clean run
wins the first area and quits: the "before" store, with a few prepared keys flushed before any trial.
Headless runs are deterministic, so the flow's saved states are known: runs cut short after every
--step frames (the store flushes when the run ends) give the state at each point, from before the
first save to after the last. Half the kills fall anywhere in the run, half within --window seconds
after one of the writes the store's files see (watched on the files, as the reference run saw them).
After each kill:
  - the store opens: `reelplay prefs dump` reads it, SQLite's integrity check passes, nothing was moved
    aside as unreadable, and the game starts on it without an error;
  - the progress document is exactly one the flow saved (before the save or after it, never a mix or a
    partial document), and every other key holds a value the flow gave it;
  - every key flushed before the run is there;
  - every area the progress records as won has its gallery unlock stored (in the gallery's list or in
    LAST_GAME_INFO), whatever moment the kill came at.
Prints what it tried and what held, as figures; exits 1 when any trial broke a rule.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIRST_WIN = os.path.join(ROOT, "tests", "e2e", "scripts", "gameplay_tap_win.txt")
TRIAL_SCRIPT = os.path.join(HERE, "win_second_area.txt")
PROGRESS = "Progress"
UNLOCKED = "OPEN_COLLECTION_ELEMENT_ID"
# Flushed by make_prefs before any run; the game never writes them.
PREPARED = [("PlayerName", "string", "Ann, the Bold"), ("Lives", "int", "3"), ("IS_FIRST_START_NEW_UPDATE", "int", "1")]
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def dump(reelplay, data):
    """The store's keys as {key: (type, value)}, read by the game's own store; raises on failure."""
    run = subprocess.run([reelplay, "prefs", "dump", "--data-dir", data], capture_output=True, text=True, env=ENV)
    if run.returncode != 0:
        raise RuntimeError("prefs dump failed (%d): %s" % (run.returncode, run.stderr.strip()))
    entries = {}
    for line in run.stdout.splitlines():
        key, kind, value = line.split("\t", 2)
        entries[key] = (kind, unescape(value))
    return entries


def integrity(data):
    """SQLite's own check, on a copy so that the trial's files stay as the kill left them."""
    with tempfile.TemporaryDirectory(dir=os.path.dirname(data)) as copy:
        for name in os.listdir(data):
            if name.startswith("prefs.sqlite3"):
                shutil.copy(os.path.join(data, name), copy)
        connection = sqlite3.connect(os.path.join(copy, "prefs.sqlite3"))
        try:
            return connection.execute("PRAGMA integrity_check").fetchone()[0]
        finally:
            connection.close()


def play(reelplay, content, data, script, log):
    return subprocess.Popen(
        [reelplay, "--headless", "--content", content, "--data-dir", data, "--script", script, "--log", log,
         "--screenshot-dir", os.path.join(os.path.dirname(data), "screenshots")],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)


def problems_in_log(log):
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8", errors="replace") as f:
        return [line.strip() for line in f if line.startswith(("[error]", "[exception]"))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reelplay", default=os.path.join(ROOT, "build", "ci", "app", "reelplay"))
    parser.add_argument("--make-prefs", default=os.path.join(ROOT, "build", "ci", "tests", "e2e", "e2e_make_prefs"))
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--trials", type=int, default=20)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--step", type=int, default=40, help="frames between the reference cuts of the flow")
    parser.add_argument("--window", type=float, default=0.03, help="seconds after a write within which aimed kills fall")
    parser.add_argument("--verbose", action="store_true", help="print each trial's kill time and the values found")
    parser.add_argument("--jobs", type=int, default=min(2, os.cpu_count() or 1))
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    rng = random.Random(seed)

    work = tempfile.mkdtemp(prefix="reelplay-crash-")
    try:
        return run_trials(args, seed, rng, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_trials(args, seed, rng, work):
    before_dir = os.path.join(work, "before")
    prepared = [word for entry in PREPARED for word in entry]
    subprocess.run([args.make_prefs, before_dir] + prepared, check=True, env=ENV)
    first = play(args.reelplay, args.content, before_dir, FIRST_WIN, os.path.join(work, "first.log"))
    if first.wait() != 0:
        print("crash-safety: the first win did not pass: " + "; ".join(problems_in_log(os.path.join(work, "first.log"))))
        return 1
    before = dump(args.reelplay, before_dir)

    after_dir = os.path.join(work, "after")
    shutil.copytree(before_dir, after_dir)
    started = time.monotonic()
    log = os.path.join(work, "after.log")
    reference = play(args.reelplay, args.content, after_dir, TRIAL_SCRIPT, log)
    writes = watch_writes(reference, after_dir)
    if reference.wait() != 0:
        print("crash-safety: the save flow did not pass: " + "; ".join(problems_in_log(log)))
        return 1
    duration = time.monotonic() - started
    with open(log, encoding="utf-8") as f:
        frames = int(re.search(r"done after (\d+) frames", f.read()).group(1))
    after = dump(args.reelplay, after_dir)
    if before.get(PROGRESS) == after.get(PROGRESS):
        print("crash-safety: the save flow did not change the progress document")
        return 1

    # The state at every step of the flow, in order, and how long each cut run took.
    cuts = list(range(args.step, frames, args.step))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        states = [before] + list(pool.map(lambda f: state_at(args, work, before_dir, f), cuts)) + [after]
    known = collections.defaultdict(list)  # key -> values in the order the flow gave them
    for state in states:
        for key in set(state) | set(known):
            value = state.get(key)
            if value not in known[key]:
                known[key].append(value)
    progresses = known[PROGRESS]
    changed = sorted(k for k, values in known.items() if len(values) > 1)
    print("crash-safety: seed %d, %d trials; the save flow takes %.2f s (%d frames) and saves %d progress documents; "
          "cut every %d frames it changes %s" % (seed, args.trials, duration, frames, len(progresses) - 1, args.step,
                                                 ", ".join("%s (%d values)" % (k, len(known[k])) for k in changed)))

    figures = collections.Counter()
    landed = collections.Counter()
    failures = []
    for trial in range(args.trials):
        data = os.path.join(work, "trial")
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(before_dir, data)
        # Half the kills fall anywhere in the run, half just after one of the store's writes began.
        aimed = rng.randint(1, len(writes)) if trial % 2 and writes else 0
        delay = rng.uniform(0, duration) if not aimed else rng.uniform(0, args.window)
        started = time.monotonic()
        process = play(args.reelplay, args.content, data, TRIAL_SCRIPT, os.devnull)
        if aimed:
            watch_writes(process, data, aimed)
            figures["aimed"] += 1
        time.sleep(delay)
        delay = time.monotonic() - started
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
            figures["killed"] += 1
        else:
            figures["finished"] += 1
        process.wait()
        stored = {}
        broken = check(args, data, before, known, landed, figures, stored)
        if args.verbose:
            print("crash-safety: trial %d, kill after %.3f s%s: %s" % (
                trial, delay, " (aimed after write %d)" % aimed if aimed else "", ", ".join(
                "%s %d" % (k, known[k].index(stored.get(k))) for k in changed if stored.get(k) in known[k])))
        if broken:
            failures.append("trial %d (kill after %.3f s): %s" % (trial, delay, "; ".join(broken)))
        shutil.rmtree(data, ignore_errors=True)

    n = args.trials
    print("crash-safety: %d killed mid-run, %d finished before the kill; %d kills aimed within %.0f ms after one of the "
          "%d writes the store's files see in the flow (at %s s)"
          % (figures["killed"], figures["finished"], figures["aimed"], args.window * 1000, len(writes),
             ", ".join("%.2f" % t for t in writes)))
    print("crash-safety: progress document found: " + ", ".join(
        "%d x %s" % (landed[i], "the one before the flow" if i == 0 else "save %d of %d" % (i, len(progresses) - 1))
        for i in range(len(progresses))) + ", %d x none the flow saved" % landed[None])
    print("crash-safety: store opened %d/%d, integrity ok %d/%d, game started on it %d/%d, flushed keys all there %d/%d, "
          "every value one the flow gave %d/%d, every won area's unlock kept %d/%d"
          % (figures["opened"], n, figures["integrity"], n, figures["started"], n, figures["flushed kept"], n,
             figures["values known"], n, figures["unlocks kept"], n))
    for failure in failures:
        print("crash-safety: FAILED " + shorten(failure))
    print("crash-safety: %d of %d trials held every rule" % (n - len(failures), n))
    return 1 if failures else 0


def watch_writes(process, data, stop_after=None):
    """Times (seconds from now) at which the store's files changed while `process` ran; with
    `stop_after`, returns as soon as that many changes were seen."""
    files = [os.path.join(data, "prefs.sqlite3" + suffix) for suffix in ("", "-wal")]

    def look():
        seen = []
        for f in files:
            try:
                st = os.stat(f)
                seen.append((st.st_size, st.st_mtime_ns))
            except FileNotFoundError:
                seen.append(None)
        return seen

    started = time.monotonic()
    last = look()
    changes = []
    while process.poll() is None:
        now = look()
        if now != last:
            changes.append(time.monotonic() - started)
            last = now
            if stop_after is not None and len(changes) >= stop_after:
                break
        time.sleep(0.001)
    return changes


def state_at(args, work, before_dir, frames):
    """The store after the flow cut short at `frames` (the run flushes as it ends)."""
    data = os.path.join(work, "cut-%d" % frames)
    shutil.copytree(before_dir, data)
    subprocess.run([args.reelplay, "--headless", "--content", args.content, "--data-dir", data, "--script", TRIAL_SCRIPT,
                    "--frames", str(frames)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
    state = dump(args.reelplay, data)
    shutil.rmtree(data, ignore_errors=True)
    return state


def shorten(text, limit=600):
    return text if len(text) <= limit else text[:limit] + "... (%d characters)" % len(text)


def ids_of(value):
    return {piece for piece in unescape(value[1]).split("\n") if piece} if value else set()


def unlocks_known(stored, known):
    """The gallery's list is a set: a save adds its win's id to it and the gallery rewrites it with its
    own copy, so mid-run it can hold the ids in an order, or with a repeat, that no cut run ends with.
    It is right when it holds only ids the flow unlocked."""
    unlocked = set()
    for value in known.get(UNLOCKED, []):
        unlocked |= ids_of(value)
    unlocked |= {value[1] for value in known.get("LAST_GAME_INFO", []) if value}
    return ids_of(stored.get(UNLOCKED)) <= unlocked


def lost_unlocks(progress, stored):
    """The unlock ids of the areas the stored progress has won that neither the gallery's list nor
    LAST_GAME_INFO holds: a win must never be kept without what it unlocked."""
    try:
        document = json.loads(progress[1]) if progress else {}
    except json.JSONDecodeError:
        return []
    held = set(unescape(stored.get(UNLOCKED, ("string", ""))[1]).split("\n"))
    held.add(stored.get("LAST_GAME_INFO", ("string", ""))[1])
    lost = []
    for episode in document.get("episodes", []):
        for chapter in episode.get("chapters", []):
            for point in chapter.get("points", []):
                code = "%d%d%d" % (episode["id"], chapter["id"], point["id"])
                if point.get("completed") and code not in held:
                    lost.append(code)
    return lost


def check(args, data, before, known, landed, figures, stored):
    broken = []
    aside = [name for name in os.listdir(data) if ".corrupt-" in name]
    if aside:
        broken.append("the store was moved aside: " + ", ".join(aside))
    try:
        stored.update(dump(args.reelplay, data))
    except RuntimeError as e:
        return broken + [str(e)]
    figures["opened"] += 1
    verdict = integrity(data)
    if verdict == "ok":
        figures["integrity"] += 1
    else:
        broken.append("integrity check: " + verdict)

    missing = [k for k in before if k not in stored]
    if missing:
        broken.append("flushed keys lost: " + ", ".join(missing))
    else:
        figures["flushed kept"] += 1
    unknown = [k for k in sorted(set(stored) | set(known))
               if stored.get(k) not in known.get(k, [None]) and not (k == UNLOCKED and unlocks_known(stored, known))]
    for key in unknown:
        broken.append("%s holds %s, a value the flow never gave it" % (key, shorten(repr(stored.get(key)), 200)))
    if not unknown:
        figures["values known"] += 1

    progress = stored.get(PROGRESS)
    lost = lost_unlocks(progress, stored)
    if lost:
        broken.append("won areas whose gallery unlock is gone: " + ", ".join(lost))
    else:
        figures["unlocks kept"] += 1
    progresses = known[PROGRESS]
    if progress in progresses:
        landed[progresses.index(progress)] += 1
    else:
        landed[None] += 1
        try:
            json.loads(progress[1]) if progress else None
        except json.JSONDecodeError as e:
            broken.append("the progress document is not whole JSON: %s" % e)

    log = os.path.join(os.path.dirname(data), "start.log")
    if os.path.exists(log):
        os.remove(log)
    start = subprocess.run(
        [args.reelplay, "--headless", "--frames", "60", "--content", args.content, "--data-dir", data, "--log", log],
        capture_output=True, env=ENV)
    problems = problems_in_log(log)
    if start.returncode == 0 and not problems:
        figures["started"] += 1
    else:
        broken.append("the game did not start cleanly on the store (exit %d): %s"
                      % (start.returncode, "; ".join(problems)))
    return broken


if __name__ == "__main__":
    sys.exit(main())
