#!/usr/bin/env python3
"""Fails when a folder of the game includes a folder on a higher floor.

The floors, bottom to top: engine; toolkit and platform; appcore; ads; gameplay; screens;
season_event. A floor includes only floors below it (and itself); a lower floor reaches a
higher one through hooks installed at start-up. platform is not game code, so it does not
include toolkit either.

    python3 tools/check_layers.py [SOURCE_DIR]

Prints one line per upward include not in ALLOWED and exits 1; an ALLOWED entry that no longer
occurs is reported too, so the list only shrinks.
"""
import os
import re
import sys

FLOORS = {
    "engine": 0,
    "toolkit": 1,
    "platform": 1,
    "appcore": 2,
    "ads": 3,
    "gameplay": 4,
    "screens": 5,
    "season_event": 6,
}
# Same floor, still one way: the stand-ins know nothing of the game.
FORBIDDEN_SIDEWAYS = {("platform", "toolkit")}

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')

# (including file, included path) pairs that still reach up, with why they remain.
ALLOWED = set()


def floor_of(path):
    top = path.split("/", 1)[0]
    return top if top in FLOORS else None


def reaches_up(src_floor, dst_floor):
    if (src_floor, dst_floor) in FORBIDDEN_SIDEWAYS:
        return True
    return FLOORS[dst_floor] > FLOORS[src_floor]


def scan(root):
    """Every upward include under root as (file, line number, included path)."""
    found = []
    for floor in sorted(FLOORS):
        base = os.path.join(root, floor)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        dst = floor_of(target)
                        if dst and reaches_up(floor, dst):
                            found.append((rel, number, target))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = scan(root)
    bad = [(f, n, t) for f, n, t in found if (f, t) not in ALLOWED]
    seen = {(f, t) for f, _, t in found}
    stale = sorted(a for a in ALLOWED if a not in seen and os.path.exists(os.path.join(root, a[0])))
    for f, n, t in bad:
        print(f"{f}:{n}: {floor_of(f)} includes {t} ({floor_of(t)} is above it)")
    for f, t in stale:
        print(f"{f}: no longer includes {t}; take it off the allowed list in tools/check_layers.py")
    if bad or stale:
        print(f"{len(bad)} upward include(s), {len(stale)} stale allowance(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
