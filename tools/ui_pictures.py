"""Small picture helpers of the make_*.py generators: shapes in unit coordinates (0..1, y down),
a supersampled renderer and a plain RGBA PNG writer. Standard library only."""
import math
import struct
import zlib


# ----------------------------------------------------------------------------- PNG files

def png_bytes(w, h, rows):
    """An 8-bit RGBA PNG from h rows of w * 4 bytes each."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    return png + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_png_rows(path, w, h, rows):
    with open(path, "wb") as f:
        f.write(png_bytes(w, h, rows))


def write_png(path, w, h, px):
    """px: w * h pixels of 4 bytes, row after row, as render() returns them."""
    write_png_rows(path, w, h, (b"".join(px[y * w:(y + 1) * w]) for y in range(h)))


# ----------------------------------------------------------------------------- colours

def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), int(s[6:8], 16) if len(s) > 6 else a)


def vgrad(top, bottom):
    t, b = hexc(top), hexc(bottom)
    return lambda x, y: tuple(int(t[k] + (b[k] - t[k]) * y) for k in range(4))


def hgrad(left, right):
    l, r = hexc(left), hexc(right)
    return lambda x, y: tuple(int(l[k] + (r[k] - l[k]) * x) for k in range(4))


# ----------------------------------------------------------------------------- rendering

def render(w, h, layers, ss=3):
    """layers: list of (inside(x, y) -> bool, colour or colour(x, y)) in unit coordinates (0..1,
    y down), painted in order with supersampling."""
    px = []
    for j in range(h):
        for i in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(ss):
                for si in range(ss):
                    x = (i + (si + 0.5) / ss) / w
                    y = (j + (sj + 0.5) / ss) / h
                    col = (0, 0, 0, 0)
                    for inside, c in layers:
                        if inside(x, y):
                            cc = c(x, y) if callable(c) else c
                            a = cc[3] / 255.0
                            col = tuple(cc[k] * a + col[k] * (1 - a) for k in range(3)) + (cc[3] + col[3] * (1 - a),)
                    acc = [acc[k] + col[k] for k in range(4)]
            n = ss * ss
            a = acc[3] / n
            if a > 0:
                # colours were blended against transparent black: un-premultiply
                r, g, b = (min(255, int(acc[k] / n * 255 / a + 0.5)) for k in range(3))
            else:
                r = g = b = 0
            px.append(bytes((r, g, b, min(255, int(a + 0.5)))))
    return px


# ----------------------------------------------------------------------------- shapes

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def poly(points):
    def inside(x, y):
        c = False
        n = len(points)
        for k in range(n):
            x1, y1 = points[k]
            x2, y2 = points[(k + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def star(cx, cy, r0, r1, n=5, rot=-math.pi / 2):
    pts = []
    for k in range(2 * n):
        r = r1 if k % 2 == 0 else r0
        a = rot + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


# ----------------------------------------------------------------------------- icons

def close_icon():
    """A white cross."""
    bar1 = poly([(.2, .28), (.28, .2), (.8, .72), (.72, .8)])
    bar2 = poly([(.72, .2), (.8, .28), (.28, .8), (.2, .72)])
    return [(lambda x, y: bar1(x, y) or bar2(x, y), (255, 255, 255, 255))]
