#!/usr/bin/env python3
"""Writes the game's short sound effects as 16-bit mono WAVs, made from simple synthesis.

    tools/make_sfx.py resources/sounds            # every effect
    tools/make_sfx.py resources/sounds tap coin   # some of them
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def envelope(i, n, attack=0.005, release=0.6):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (n * release)) if release > 0 else 1.0
    return a * r


def sweep(seconds, f0, f1, shape="sine", volume=0.6):
    n = int(seconds * RATE)
    phase, out = 0.0, []
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        s = math.sin(phase) if shape == "sine" else (1.0 if math.sin(phase) >= 0 else -1.0) * 0.5
        out.append(s * envelope(i, n) * volume)
    return out


def noise(seconds, volume=0.4, seed=7):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    return [(rnd.random() * 2 - 1) * envelope(i, n, 0.002, 0.9) * volume for i in range(n)]


def concat(*parts):
    return [s for p in parts for s in p]


EFFECTS = {
    "tap": lambda: sweep(0.05, 900, 700),
    "pop": lambda: sweep(0.08, 300, 900),
    "coin": lambda: concat(sweep(0.06, 988, 988, "square"), sweep(0.18, 1319, 1319, "square")),
    "eat": lambda: sweep(0.07, 500, 1100),
    "boost": lambda: sweep(0.25, 200, 500, "square", 0.4),
    "hit": lambda: noise(0.15),
    "win": lambda: concat(*(sweep(0.1, f, f) for f in (523, 659, 784, 1047))),
    "lose": lambda: concat(*(sweep(0.14, f, f * 0.97) for f in (392, 330, 262))),
}


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip())
        return 2
    out = Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    names = argv[2:] or sorted(EFFECTS)
    for name in names:
        if name not in EFFECTS:
            print(f"unknown effect {name}; known: {', '.join(sorted(EFFECTS))}")
            return 2
        write(out / f"{name}.wav", EFFECTS[name]())
        print(out / f"{name}.wav")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
