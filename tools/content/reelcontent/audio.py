"""Music and effects by additive synthesis, in pure Python, written as 16-bit WAV.

A track is composed from its description (key, tempo, chord progression, feel, seed): a lead
melody, pad and keys harmony, a bass line and drums. Its length is a whole number of bars, and
every note's tail that runs past the end wraps round to the start, so the loop is seamless.
"""
import array
import math
import operator
import random
import wave

RATE = 44100
TAU = 2 * math.pi
NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
              "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
MAJOR = (0, 2, 4, 5, 7, 9, 11)
NUMERALS = {"I": 0, "ii": 1, "iii": 2, "IV": 3, "V": 4, "vi": 5}


def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def _add(buf, start, samples):
    """Mixes samples into a looping buffer from `start`, wrapping past the end."""
    n = len(buf)
    pos, i = start % n, 0
    while i < len(samples):
        take = min(len(samples) - i, n - pos)
        buf[pos:pos + take] = list(map(operator.add, buf[pos:pos + take], samples[i:i + take]))
        i += take
        pos = 0


# ---------------------------------------------------------------------------------------------
# Voices

_cache = {}


def _partials(f, n, parts, decay, attack=0.004, release=0.0, gain=1.0):
    out = [0.0] * n
    for ratio, amp, extra_decay in parts:
        w = TAU * f * ratio / RATE
        if w > math.pi * 0.9:
            continue
        d = (decay + extra_decay) / RATE
        out = list(map(operator.add, out, [amp * math.sin(w * i) * math.exp(-d * i) for i in range(n)]))
    a = max(1, int(attack * RATE))
    for i in range(min(a, n)):
        out[i] *= i / a
    r = int(release * RATE)
    for i in range(max(0, n - r), n):
        out[i] *= (n - i) / r
    return [x * gain for x in out]


def voice(kind, midi, seconds, velocity=1.0):
    key = (kind, midi, round(seconds * 1000), round(velocity * 100))
    if key in _cache:
        return _cache[key]
    f = freq(midi)
    if kind == "bell":
        n = int((seconds + 0.9) * RATE)
        s = _partials(f, n, ((1, 1.0, 0), (2, 0.35, 2), (3, 0.12, 4), (4.2, 0.08, 7)), 3.5, release=0.05)
    elif kind == "marimba":
        n = int((seconds + 0.5) * RATE)
        s = _partials(f, n, ((1, 1.0, 0), (4, 0.25, 14), (9.9, 0.05, 30)), 6.0, attack=0.002, release=0.05)
    elif kind == "flute":
        n = int((seconds + 0.15) * RATE)
        s = _partials(f, n, ((1, 1.0, 0), (2, 0.22, 0), (3, 0.08, 0)), 0.6, attack=0.04, release=0.14)
        vib = [1 + 0.04 * math.sin(TAU * 5.5 * i / RATE) for i in range(n)]
        s = list(map(operator.mul, s, vib))
    elif kind == "keys":
        n = int((seconds + 0.4) * RATE)
        s = _partials(f, n, ((1, 1.0, 0), (2, 0.45, 1.5), (3, 0.2, 3), (4, 0.1, 5), (5, 0.05, 7)), 2.2, release=0.08)
    elif kind == "pad":
        n = int((seconds + 0.6) * RATE)
        parts = ((1, 0.6, 0), (1.003, 0.5, 0), (2, 0.22, 0), (2.997, 0.12, 0), (4, 0.05, 0))
        s = _partials(f, n, parts, 0.15, attack=0.35, release=0.55)
    elif kind == "bass":
        n = int((seconds + 0.1) * RATE)
        s = _partials(f, n, ((1, 1.0, 0), (2, 0.35, 3), (3, 0.12, 6)), 3.0, attack=0.006, release=0.09)
    else:
        raise ValueError(f"unknown voice '{kind}'")
    s = [x * velocity for x in s]
    _cache[key] = s
    return s


def drum(kind, rnd_seed=7):
    key = ("drum", kind)
    if key in _cache:
        return _cache[key]
    rnd = random.Random(rnd_seed)
    if kind == "kick":
        n = int(0.35 * RATE)
        phase, s = 0.0, []
        for i in range(n):
            t = i / RATE
            phase += TAU * (48 + 110 * math.exp(-t * 30)) / RATE
            s.append(math.sin(phase) * math.exp(-t * 9))
    elif kind == "snare":
        n = int(0.22 * RATE)
        s, low = [], 0.0
        for i in range(n):
            t = i / RATE
            x = rnd.uniform(-1, 1)
            low += 0.5 * (x - low)
            s.append((0.55 * (x - low) + 0.25 * low) * math.exp(-t * 22) + 0.4 * math.sin(TAU * 190 * t) * math.exp(-t * 30))
    elif kind == "hat":
        n = int(0.06 * RATE)
        s, prev = [], 0.0
        for i in range(n):
            x = rnd.uniform(-1, 1)
            s.append((x - prev) * 0.5 * math.exp(-i / RATE * 70))
            prev = x
    elif kind == "shaker":
        n = int(0.09 * RATE)
        s, prev = [], 0.0
        for i in range(n):
            t = i / RATE
            x = rnd.uniform(-1, 1)
            s.append((x - prev) * 0.3 * min(1.0, t * 200) * math.exp(-t * 45))
            prev = x
    else:
        raise ValueError(f"unknown drum '{kind}'")
    _cache[key] = s
    return s


# ---------------------------------------------------------------------------------------------
# Composition

def _chord(tonic, numeral):
    degree = NUMERALS[numeral]
    return [tonic + MAJOR[(degree + k) % 7] + 12 * ((degree + k) // 7) for k in (0, 2, 4)]


def _scale_note(tonic, step):
    return tonic + MAJOR[step % 7] + 12 * (step // 7)


RHYTHMS = (
    (0, 2, 3, 4, 6), (0, 1, 2, 4, 5, 6), (0, 3, 4, 6), (0, 2, 4, 5, 6, 7), (0, 4, 6), (0, 1, 2, 3, 4, 6),
)


def _phrase(rnd, tonic, progression, bars):
    """A melody as (bar, eighth, length in eighths, midi) notes: flowing lines that rise and fall,
    landing on chord tones on the strong beats and resting at the end of every four bars."""
    notes, step, direction = [], 7, 1
    low, high = 3, 13
    for bar in range(bars):
        chord = _chord(tonic, progression[bar % len(progression)])
        tones = {(c - tonic) % 12 for c in chord}
        rhythm = RHYTHMS[rnd.randrange(len(RHYTHMS))] if bar % 4 != 3 else (0, 2, 4)
        if rnd.random() < 0.3:
            direction = -direction
        for j, slot in enumerate(rhythm):
            end = rhythm[j + 1] if j + 1 < len(rhythm) else 8
            if slot == 0 or end - slot >= 2:
                targets = [s for s in range(low, high + 1) if (_scale_note(tonic, s) - tonic) % 12 in tones]
                aim = step + 2 * direction
                step = min(targets, key=lambda s: abs(s - aim) + (2.5 if s == step else 0) + rnd.random() * 1.5)
            else:
                step += direction * rnd.choice((1, 1, 1, 2))
            if step >= high - 1:
                direction = -1
            elif step <= low + 1:
                direction = 1
            step = max(low, min(high, step))
            notes.append((bar, slot, end - slot, _scale_note(tonic, step) + 12))
    return notes


def _section(progression):
    return 2 * len(progression) if len(progression) <= 4 else len(progression)


def track_length(description):
    """(bars, seconds): whole sections of the progression, at least a minute."""
    bar = 240.0 / float(description["tempo"])
    section = _section(description["progression"])
    bars = section * max(1, math.ceil(60.0 / (bar * section)))
    return bars, bars * bar


def compose(description):
    key = description["key"]
    tonic = 48 + NOTE_NAMES[key] + (12 if NOTE_NAMES[key] < 5 else 0)
    tempo = float(description["tempo"])
    progression = description["progression"]
    feel = description["feel"]
    rnd = random.Random(description["seed"])
    beat = 60.0 / tempo
    bar = 4 * beat
    eighth = beat / 2
    section = _section(progression)
    bars, seconds = track_length(description)
    n = int(round(seconds * RATE))
    lead, harmony, keys, low, drums = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n
    at = lambda b, e=0.0: int(round((b * bar + e * eighth) * RATE))

    # Two phrases, A and B, each played twice with the A's ending varied.
    a_part = _phrase(rnd, tonic, progression, section)
    b_part = _phrase(rnd, tonic + 0, progression[len(progression) // 2:] + progression[:len(progression) // 2], section)
    order = []
    for k in range(bars // section):
        order.append(a_part if k % 2 == 0 else b_part)
    lead_voice = description.get("lead", "bell")
    for k, phrase in enumerate(order):
        for (b, e, length, midi) in phrase:
            if k % 2 == 0 and k > 0 and b == section - 1:
                midi += rnd.choice((0, 2, -1)) if e else 0
            _add(lead, at(k * section + b, e), voice(lead_voice, midi, length * eighth * 0.92, 0.9))

    for b in range(bars):
        numeral = progression[b % len(progression)]
        chord = _chord(tonic, numeral)
        for m in chord:
            _add(harmony, at(b), voice("pad", m, bar * 0.98, 0.35))
        if feel == "play":
            for e in (1, 3, 5, 7):
                for m in chord:
                    _add(keys, at(b, e), voice("keys", m + 12, eighth * 0.6, 0.22))
            for e, m in zip(range(8), (0, 0, 7, 0, 12, 0, 7, 0)):
                _add(low, at(b, e), voice("bass", chord[0] - 12 + m - (12 if chord[0] - tonic > 5 else 0), eighth * 0.8, 0.55))
        else:
            for e, idx in ((0, 0), (2, 1), (4, 2), (6, 1)):
                _add(keys, at(b, e), voice("keys", chord[idx] + 12, eighth * 1.8, 0.2))
            for e in (0, 4):
                _add(low, at(b, e), voice("bass", chord[0] - 12 - (12 if chord[0] - tonic > 5 else 0), beat * 1.8, 0.6))
        # Drums; a short fill closes each section.
        fill = b % section == section - 1
        for e in range(8):
            if feel == "play":
                if e % 2 == 0:
                    _add(drums, at(b, e), [x * 0.8 for x in drum("kick")])
                if e in (2, 6):
                    _add(drums, at(b, e), [x * 0.5 for x in drum("snare")])
                _add(drums, at(b, e), [x * 0.22 for x in drum("hat")])
                _add(drums, at(b, e + 0.5), [x * 0.12 for x in drum("hat")])
            else:
                if e in (0, 5):
                    _add(drums, at(b, e), [x * 0.6 for x in drum("kick")])
                if e in (2, 6):
                    _add(drums, at(b, e), [x * 0.28 for x in drum("snare")])
                _add(drums, at(b, e), [x * (0.16 if e % 2 else 0.1) for x in drum("shaker")])
            if fill and e >= 5:
                _add(drums, at(b, e + 0.5), [x * 0.3 for x in drum("snare")])

    # Stereo: an echo on the lead that bounces between the sides, and a small room of short
    # delays on the melodic parts. Every delay wraps round the loop, so the seam stays clean.
    delay = int(round(3 * eighth * RATE))
    left = _sum(n, (lead, 0.3), (_rotate(lead, delay), 0.12), (harmony, 0.15), (keys, 0.2), (low, 0.4), (drums, 0.45))
    right = _sum(n, (lead, 0.36), (_rotate(lead, 2 * delay), 0.1), (harmony, 0.15), (keys, 0.12), (low, 0.4), (drums, 0.45))
    melodic = _sum(n, (lead, 0.3), (harmony, 0.15), (keys, 0.16))
    for channel, taps in ((left, ((0.029, 0.22), (0.047, 0.18), (0.071, 0.14), (0.109, 0.1))),
                          (right, ((0.037, 0.22), (0.059, 0.18), (0.083, 0.14), (0.127, 0.1)))):
        room = _sum(n, *((_rotate(melodic, int(seconds * RATE)), gain) for seconds, gain in taps))
        channel[:] = list(map(operator.add, channel, room))
    return _normalise(left, right)


def _rotate(samples, delay):
    """The samples delayed by `delay`, the end wrapping round to the start."""
    return samples[-delay:] + samples[:-delay]


def _sum(n, *parts):
    out = [0.0] * n
    for bus, gain in parts:
        out = list(map(lambda m, x, g=gain: m + g * x, out, bus))
    return out


def _normalise(*channels, peak=0.89):
    top = max(1e-9, max(max(abs(x) for x in c) for c in channels))
    # Soft saturation keeps the loudest hits from dominating.
    g = 1.1 / top
    return tuple([peak * math.tanh(x * g) / math.tanh(1.1) for x in c] for c in channels)


# ---------------------------------------------------------------------------------------------
# Effects

def effect(kind):
    rnd = random.Random(13)
    out = []
    if kind == "pop":
        n = int(0.16 * RATE)
        phase = 0.0
        for i in range(n):
            t = i / RATE
            phase += TAU * (380 + 900 * (1 - math.exp(-t * 45))) / RATE
            out.append(0.8 * math.sin(phase) * math.exp(-t * 28) * min(1.0, t * 900))
    elif kind == "button":
        n = int(0.09 * RATE)
        for i in range(n):
            t = i / RATE
            out.append(math.exp(-t * 60) * (0.6 * math.sin(TAU * 1040 * t) + 0.3 * math.sin(TAU * 2080 * t)) +
                       0.5 * math.exp(-t * 45) * math.sin(TAU * 320 * t))
    elif kind == "swipe":
        n = int(0.34 * RATE)
        low = band = 0.0
        for i in range(n):
            t = i / RATE
            u = t / 0.34
            cutoff = 0.04 + 0.5 * math.sin(math.pi * u) ** 2
            x = rnd.uniform(-1, 1)
            low += cutoff * (x - low)
            band += cutoff * (low - band)
            out.append(1.6 * (low - band) * math.sin(math.pi * u) ** 1.5)
    elif kind == "popup":
        for k, (f, at) in enumerate(((660, 0.0), (990, 0.07))):
            start = int(at * RATE)
            s = _partials(f, int(0.32 * RATE), ((1, 1.0, 0), (2, 0.3, 6), (3, 0.1, 10)), 12.0, attack=0.003)
            out.extend([0.0] * max(0, start + len(s) - len(out)))
            for i, x in enumerate(s):
                out[start + i] += 0.5 * x
    elif kind == "fanfare":
        total = int(1.9 * RATE)
        out = [0.0] * total
        notes = ((72, 0.0, 0.14), (76, 0.11, 0.14), (79, 0.22, 0.14), (84, 0.34, 1.2))
        for midi, at, length in notes:
            s = voice("bell", midi, length, 0.6)
            start = int(at * RATE)
            for i, x in enumerate(s[:total - start]):
                out[start + i] += x
        for midi in (60, 64, 67, 72):
            s = voice("pad", midi, 1.2, 0.25)
            start = int(0.34 * RATE)
            for i, x in enumerate(s[:total - start]):
                out[start + i] += x
        for k in range(14):
            at = 0.4 + k * 0.08
            s = voice("bell", 96 + (0, 4, 7, 12)[k % 4], 0.05, 0.12)
            start = int(at * RATE)
            for i, x in enumerate(s[:total - start]):
                out[start + i] += x
    elif kind == "close":
        n = int(0.3 * RATE)
        phase = 0.0
        for i in range(n):
            t = i / RATE
            phase += TAU * (880 - 500 * min(1.0, t / 0.2)) / RATE
            out.append(0.6 * math.sin(phase) * math.exp(-t * 14) * min(1.0, t * 500))
    else:
        raise ValueError(f"unknown effect '{kind}'")
    top = max(1e-9, max(abs(x) for x in out))
    return [0.85 * x / top for x in out]


def write_wav(samples, path):
    """Mono from a list of samples, stereo from a (left, right) pair."""
    channels = samples if isinstance(samples, tuple) else (samples,)
    frames = array.array("h", [0] * (len(channels[0]) * len(channels)))
    for k, channel in enumerate(channels):
        frames[k::len(channels)] = array.array("h", (int(max(-1.0, min(1.0, x)) * 32767) for x in channel))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())
