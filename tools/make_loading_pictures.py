#!/usr/bin/env python3
"""Draws the loading screen's pictures (the maker logo and the loading pictures) as small PNGs
under resources/UI/Loading/. Plain python: a tiny rasteriser of discs and rounded boxes with
2x2 supersampling, written by tools/ui_pictures.py. Run again after changing a picture here."""
import math
import os

from ui_pictures import write_png_rows as png

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "UI", "Loading")


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]
        self.shapes = []

    def disc(self, cx, cy, r, col):
        self.shapes.append(("disc", cx, cy, r, col))

    def box(self, x0, y0, x1, y1, rad, col):
        self.shapes.append(("box", x0, y0, x1, y1, rad, col))

    def vgrad(self, top, bottom):
        self.shapes.append(("grad", top, bottom))

    @staticmethod
    def inside(s, x, y):
        if s[0] == "disc":
            return (x - s[1]) ** 2 + (y - s[2]) ** 2 <= s[3] ** 2
        if s[0] == "box":
            _, x0, y0, x1, y1, rad, _ = s
            qx = max(x0 + rad - x, 0, x - (x1 - rad))
            qy = max(y0 + rad - y, 0, y - (y1 - rad))
            return x0 <= x <= x1 and y0 <= y <= y1 and qx * qx + qy * qy <= rad * rad
        return True

    def render(self):
        rows = []
        for j in range(self.h):
            row = []
            for i in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                    x, y = i + sx, j + sy
                    c = (0.0, 0.0, 0.0, 0.0)
                    for s in self.shapes:
                        if not self.inside(s, x, y):
                            continue
                        if s[0] == "grad":
                            t = y / self.h
                            col = tuple(a + (b - a) * t for a, b in zip(s[1], s[2]))
                        else:
                            col = s[-1]
                        a = col[3]
                        c = tuple(col[k] * a + c[k] * (1 - a) for k in range(3)) + (a + c[3] * (1 - a),)
                    for k in range(4):
                        acc[k] += c[k] / 4
                row += [int(round(min(1, max(0, v)) * 255)) for v in acc]
            rows.append(row)
        return rows


def hexcol(h, a=1.0):
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def snake(cv, pts, body, head, r):
    for k, (x, y) in enumerate(reversed(pts)):
        cv.disc(x, y, r * (0.8 + 0.2 * k / max(1, len(pts) - 1)), body)
    hx, hy = pts[0]
    cv.disc(hx, hy, r * 1.15, head)
    cv.disc(hx - r * 0.45, hy - r * 0.35, r * 0.3, hexcol("FFFFFF"))
    cv.disc(hx + r * 0.45, hy - r * 0.35, r * 0.3, hexcol("FFFFFF"))
    cv.disc(hx - r * 0.4, hy - r * 0.4, r * 0.14, hexcol("1D1D1D"))
    cv.disc(hx + r * 0.5, hy - r * 0.4, r * 0.14, hexcol("1D1D1D"))


def wave(x0, y0, n, step, amp, phase):
    return [(x0 - k * step, y0 + amp * math.sin(phase + k * 0.55)) for k in range(n)]


def logo():
    w = h = 160
    cv = Canvas(w, h)
    cv.disc(80, 80, 76, hexcol("FFB703"))
    cv.disc(80, 80, 62, hexcol("1B263B"))
    pts = [(80 + 44 * math.cos(a), 80 + 44 * math.sin(a)) for a in [(-0.5 - k * 0.42) for k in range(13)]]
    snake(cv, pts, hexcol("8AC926"), hexcol("6A994E"), 11)
    png(os.path.join(OUT, "KorvaneLogo.png"), w, h, cv.render())


PICTURES = [
    ("Picture_1", "2A9D8F", "264653", "F4A261", "E76F51"),
    ("Picture_2", "3A86FF", "1B263B", "FFBE0B", "FB5607"),
    ("Picture_3", "8338EC", "2B2D42", "06D6A0", "118AB2"),
    ("Picture_kr_1", "EF476F", "3D0C11", "FFD166", "F78C6B"),
    ("Picture_jp_1", "06AED5", "073B4C", "F0C808", "DD1C1A"),
]


def picture(name, top, bottom, body, head):
    w, h = 240, 120
    cv = Canvas(w, h)
    cv.vgrad(hexcol(top), hexcol(bottom))
    for k, (fx, fy) in enumerate([(40, 30), (200, 92), (150, 24), (70, 96), (214, 40), (112, 60)]):
        cv.disc(fx, fy, 5 + (k % 3), hexcol("FFFFFF", 0.85))
    snake(cv, wave(170, 64, 11, 10, 9, len(name)), hexcol(body), hexcol(head), 9)
    rows = cv.render()
    # Rounded corners: clear what lies outside an 18 px corner radius.
    for j in range(h):
        for i in range(w):
            if not Canvas.inside(("box", 0, 0, w, h, 18, None), i + 0.5, j + 0.5):
                rows[j][4 * i: 4 * i + 4] = [0, 0, 0, 0]
    png(os.path.join(OUT, "Pictures", name + ".png"), w, h, rows)


if __name__ == "__main__":
    os.makedirs(os.path.join(OUT, "Pictures"), exist_ok=True)
    logo()
    for p in PICTURES:
        picture(*p)
