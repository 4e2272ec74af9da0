#!/usr/bin/env python3
"""Compares two screenshots (or two folders of them, by file name) pixel by pixel.

A pixel differs when one of its channels is off by more than --tolerance (0-255); a pair passes
when no more than --max-share of its pixels differ (anti-aliased rims may move by a little).
With --diff DIR, a picture of each failing pair is written there: the old picture dimmed, the
differing pixels in red. Exit code 0 when every pair passes, 1 otherwise, 2 on bad input.
Standard library only.

  tools/compare_shots.py OLD.png NEW.png
  tools/compare_shots.py --tolerance 40 --max-share 0.005 --diff /tmp/diff old_shots/ new_shots/
"""
import argparse
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_pictures import write_png_rows  # noqa: E402


def read_png(path):
    """(width, height, rows): rows of width * 4 RGBA bytes. 8-bit RGB/RGBA/grey, not interlaced."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, w = 8, [], None
    while pos < len(data):
        (n,), tag = struct.unpack(">I", data[pos:pos + 4]), data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if tag == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace or ctype not in (0, 2, 4, 6):
                raise ValueError(path + ": only 8-bit, non-interlaced grey/RGB/RGBA pictures")
        elif tag == b"IDAT":
            idat.append(body)
        elif tag == b"IEND":
            break
    if w is None:
        raise ValueError(path + ": no header")
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 4:
            rows.append(bytes(line))
        else:
            out = bytearray(w * 4)
            for x in range(w):
                px = line[x * bpp:(x + 1) * bpp]
                rgb = px[:3] if bpp >= 3 else px[:1] * 3
                out[x * 4:x * 4 + 4] = bytes(rgb) + (bytes(px[-1:]) if bpp in (2, 4) else b"\xff")
            rows.append(bytes(out))
    return w, h, rows


def compare(old_path, new_path, tolerance, diff_path=None):
    """(differing pixels, all pixels); writes the diff picture when diff_path is given."""
    w0, h0, a = read_png(old_path)
    w1, h1, b = read_png(new_path)
    if (w0, h0) != (w1, h1):
        raise ValueError("%s is %dx%d, %s is %dx%d" % (old_path, w0, h0, new_path, w1, h1))
    bad, picture = 0, []
    for ra, rb in zip(a, b):
        marks = None
        if ra != rb:
            for x in range(w0):
                o = x * 4
                if max(abs(ra[o + k] - rb[o + k]) for k in range(3)) > tolerance:
                    bad += 1
                    if diff_path:
                        marks = marks or set()
                        marks.add(x)
        if diff_path:
            row = bytearray(v // 3 for v in ra)
            for x in range(w0):
                row[x * 4 + 3] = 255
            for x in marks or ():
                row[x * 4:x * 4 + 4] = b"\xff\x00\x00\xff"
            picture.append(row)
    if diff_path and bad:
        write_png_rows(diff_path, w0, h0, picture)
    return bad, w0 * h0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--tolerance", type=int, default=32, help="largest channel difference that still matches")
    ap.add_argument("--max-share", type=float, default=0.005, help="share of pixels that may differ")
    ap.add_argument("--diff", help="folder for pictures of the differences")
    args = ap.parse_args()
    if os.path.isdir(args.old) != os.path.isdir(args.new):
        print("compare two files or two folders", file=sys.stderr)
        return 2
    if os.path.isdir(args.old):
        names = sorted(n for n in os.listdir(args.old) if n.endswith(".png"))
        pairs = [(os.path.join(args.old, n), os.path.join(args.new, n), n) for n in names]
    else:
        pairs = [(args.old, args.new, os.path.basename(args.new))]
    if args.diff:
        os.makedirs(args.diff, exist_ok=True)
    failed = 0
    for old, new, name in pairs:
        if not os.path.exists(new):
            print("%s: missing in %s" % (name, args.new))
            failed += 1
            continue
        try:
            bad, total = compare(old, new, args.tolerance, os.path.join(args.diff, name) if args.diff else None)
        except (ValueError, zlib.error) as e:
            print(e, file=sys.stderr)
            return 2
        share = bad / total
        ok = share <= args.max_share
        failed += not ok
        print("%s: %s, %d of %d pixels differ (%.3f%%)" % (name, "same" if ok else "DIFFERENT", bad, total, share * 100))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
