#!/usr/bin/env python3
"""How the autopilot fares against each stage's boss.

For every stage and seed asked for, a fresh data folder is put on that stage and one whole match
is played headless by the autopilot (from the lobby to the results). The match's end comes from
the analytics journal ("Try_End": reason and level). Printed per stage: matches that outlived the
clock, boss fights won, and the player's level at the end (quartiles), over every match and over
those that outlived the clock (the boss fight compares that level with the boss's).

    tools/boss_stats.py --stages 1,2,5,10,20,40 --seeds 1-40 [--binary build/default/ashgrove] [--jobs 6]
"""
import argparse
import base64
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

PROGRESS = "PlayerData"  # the progress record; its "CurPlayStage" is the stage the lobby prepares
FRAMES_TO_SAVE = 150  # past the loading, when a new player is first saved
# Lobby, 80 s of play, the revive offer, the time-over banner, the boss fight, the result screens.
FRAMES_PER_MATCH = 60 * 110


def encode(text):
    return base64.b64encode(text.encode("utf-16-le")).decode("ascii")


def decode(text):
    return base64.b64decode(text).decode("utf-16-le")


def run(binary, data, seed, frames):
    cmd = [binary, "--headless", "--autoplay", "--seed", str(seed), "--data-dir", data, "--frames", str(frames)]
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def put_on_stage(data, stage):
    path = os.path.join(data, encode(PROGRESS))
    with open(path, encoding="ascii") as f:
        record = json.loads(decode(f.read()))
    record["CurPlayStage"] = str(stage)
    with open(path, "w", encoding="ascii") as f:
        f.write(encode(json.dumps(record, ensure_ascii=False)))


def first_match_end(data):
    """(reason, level) of the first "Try_End" in the journal, or None."""
    try:
        with open(os.path.join(data, "analytics.jsonl"), encoding="utf-8") as f:
            for line in f:
                try:
                    row = json.loads(line)
                except ValueError:
                    continue
                params = row.get("params", {})
                if params.get("name") != "Try_End":
                    continue
                p = params.get("parameters", {})
                return str(p.get("TryEndReason", "")), int(p.get("TryEndLevel", 0))
    except OSError:
        pass
    return None


def play(binary, stage, seed):
    with tempfile.TemporaryDirectory(prefix="ashgrove-boss-") as data:
        if stage != 1:
            if run(binary, data, seed, FRAMES_TO_SAVE) != 0:
                return stage, seed, None
            put_on_stage(data, stage)
            os.remove(os.path.join(data, "analytics.jsonl"))
        if run(binary, data, seed, FRAMES_PER_MATCH) != 0:
            return stage, seed, None
        return stage, seed, first_match_end(data)


def spread(levels):
    levels = sorted(levels)
    if len(levels) < 2:
        return " / ".join(str(level) for level in levels) or "-"
    q = statistics.quantiles(levels, n=4)
    return f"{q[0]:.0f} / {statistics.median(levels):.0f} / {q[2]:.0f}"


def numbers(spec):
    out = []
    for part in spec.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default="build/default/ashgrove")
    ap.add_argument("--stages", default="1,2,5,10,20,40")
    ap.add_argument("--seeds", default="1-40")
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    stages, seeds = numbers(args.stages), numbers(args.seeds)

    results = {s: [] for s in stages}
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for stage, seed, end in pool.map(lambda j: play(args.binary, *j), [(s, n) for s in stages for n in seeds]):
            results[stage].append((seed, end))

    print(f"{'stage':>5} {'matches':>7} {'clock':>6} {'won':>6} {'lost':>5} {'caught':>6}"
          "  level at the end: every match / those that outlived the clock (q1 / median / q3)")
    failed = 0
    for stage in stages:
        ends = [e for _, e in results[stage] if e]
        failed += len(results[stage]) - len(ends)
        won = sum(1 for r, _ in ends if r.startswith("StageClear"))
        lost = sum(1 for r, _ in ends if r.startswith("BossFail"))
        caught = len(ends) - won - lost
        n = max(len(ends), 1)
        everyone = spread([level for _, level in ends])
        atClock = spread([level for r, level in ends if not r.startswith("StageFail")])
        print(f"{stage:>5} {len(ends):>7} {100 * (won + lost) / n:>5.0f}% {100 * won / n:>5.0f}% {lost:>5} {caught:>6}"
              f"  {everyone:<17}  {atClock}")
    if failed:
        print(f"{failed} runs ended without a match result", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
