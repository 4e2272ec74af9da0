#!/usr/bin/env python3
"""Writes the skin assets: one skin asset per "SkinData" row, its material, its preview picture,
and the few shared head and tail effects.

    python3 tools/make_skin_art.py          # from the repository root

Standard library only. Every output is rewritten from the tables below, so change a skin here
and run the script again.
"""
import json
import math
import os

from ui_json import write_json
from ui_pictures import write_png_rows

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
SHEET = os.path.join(ROOT, "text", "statics", "SkinData_1.json")

INK = {"Blue": 0, "Green": 1, "Orange": 2, "Pink": 3, "Red": 4, "White": 5, "Yellow": 6,
       "Purple": 7, "Black": 8, "Rainbow": 9, "Brown": 10}

# id: (name, colour, outline, accent (eyes of the upper levels), ink colour)
PALETTE = {
    101: ("Mint", "#4CC38A", "#1E5E43", "#C8FFE4", "Green"),
    102: ("Sky", "#4AA8FF", "#1D4E89", "#D6ECFF", "Blue"),
    103: ("Tangerine", "#FF9A3C", "#8A4A10", "#FFE2C2", "Orange"),
    104: ("Bubblegum", "#FF7EB6", "#8C2F5C", "#FFE0EE", "Pink"),
    105: ("Lemon", "#FFD93D", "#8A6D00", "#FFF6C7", "Yellow"),
    201: ("Violet", "#9B5DE5", "#3E1F6B", "#F1E4FF", "Purple"),
    202: ("Lagoon", "#00BBA7", "#005C52", "#B8FFF6", "Blue"),
    203: ("Crimson", "#E63946", "#6E0D15", "#FFD6D9", "Red"),
    204: ("Frost", "#EEF3F8", "#5A6B7F", "#9FD8FF", "White"),
    301: ("Sovereign", "#F5B700", "#7A4B00", "#FFFFFF", "Yellow"),
    302: ("Nebula", "#3A0CA3", "#12033D", "#7DF9FF", "Purple"),
    303: ("Prism", "#FF5D8F", "#2E1A6B", "#FFF3B0", "Rainbow"),
    401: ("CandyCane", "#D62828", "#5C0A0A", "#FFFFFF", "Red"),
    402: ("Pine", "#2D6A4F", "#0E2A1E", "#FFD166", "Green"),
    403: ("Snowman", "#E9F5FF", "#4A6FA5", "#FF8C42", "White"),
    404: ("Gingerbread", "#A0522D", "#4A220C", "#FFF1D6", "Brown"),
    405: ("StarTopper", "#C9A227", "#5E4700", "#FFFBE0", "Yellow"),
    501: ("Pudding", "#F6C667", "#8B4A14", "#FFF4D6", "Yellow"),
    502: ("BlueCupcake", "#7FC8F8", "#2B5F86", "#FFFFFF", "Blue"),
    503: ("PinkCupcake", "#FFAFCC", "#9C3D64", "#FFFFFF", "Pink"),
    504: ("ChocoDonut", "#5C3A21", "#1E0F05", "#FFC8DD", "Black"),
    505: ("StrawberryDonut", "#FF4D6D", "#7A0F24", "#FFF0F3", "Red"),
    901: ("Obsidian", "#2B2D42", "#D00000", "#FF2E2E", "Black"),
    902: ("Shadow", "#1B1B1E", "#FF2E2E", "#FF5C5C", "Black"),
    903: ("Bloodmoon", "#3D0C11", "#FF0A0A", "#FFB703", "Red"),
    904: ("Abyss", "#14213D", "#E5383B", "#FF4D4D", "Purple"),
    905: ("Hex", "#240046", "#FF006E", "#FF5CA8", "Purple"),
}

# Shapes per transformation level (index 0 .. 3): (kind, x, z, extra) with extra the inner
# ratio and points of rings and stars.
HEAD_SIZES = [(1.30, 1.40), (1.40, 1.50), (1.52, 1.62), (1.66, 1.76)]
BOSS_HEAD_SIZES = [(1.50, 1.60), (1.60, 1.70), (1.72, 1.82), (1.86, 1.96)]

STYLES = {
    "common": {
        "body": [("Disc", 1.25, 1.25), ("Disc", 1.25, 1.25), ("Disc", 1.28, 1.28), ("Star", 1.36, 1.36, 0.86, 10)],
        "tail": [("Disc", 1.0, 1.0), ("Disc", 1.05, 1.05), ("Diamond", 1.0, 1.3), ("Star", 1.3, 1.3, 0.5, 5)],
    },
    "rare": {
        "body": [("Disc", 1.25, 1.25), ("Disc", 1.27, 1.27), ("Star", 1.34, 1.34, 0.86, 10), ("Star", 1.38, 1.38, 0.78, 8)],
        "tail": [("Disc", 1.0, 1.0), ("Diamond", 1.0, 1.3), ("Star", 1.3, 1.3, 0.5, 5), ("Star", 1.4, 1.4, 0.45, 6)],
    },
    "epic": {
        "body": [("Disc", 1.27, 1.27), ("Star", 1.34, 1.34, 0.86, 10), ("Star", 1.38, 1.38, 0.78, 8), ("Star", 1.44, 1.44, 0.7, 6)],
        "tail": [("Diamond", 1.0, 1.3), ("Star", 1.3, 1.3, 0.5, 5), ("Star", 1.4, 1.4, 0.45, 6), ("Star", 1.5, 1.5, 0.4, 8)],
    },
    "christmas": {
        "body": [("Disc", 1.25, 1.25), ("Star", 1.34, 1.34, 0.8, 6), ("Star", 1.38, 1.38, 0.72, 6), ("Star", 1.44, 1.44, 0.8, 12)],
        "tail": [("Star", 1.2, 1.2, 0.5, 5), ("Star", 1.3, 1.3, 0.48, 5), ("Star", 1.4, 1.4, 0.45, 5), ("Star", 1.55, 1.55, 0.42, 6)],
    },
    "snack": {
        "body": [("Disc", 1.25, 1.25), ("Ring", 1.3, 1.3, 0.3, 5), ("Ring", 1.36, 1.36, 0.34, 5), ("Ring", 1.42, 1.42, 0.38, 5)],
        "tail": [("Disc", 1.0, 1.0), ("Diamond", 1.0, 1.3), ("Star", 1.3, 1.3, 0.7, 8), ("Star", 1.45, 1.45, 0.62, 10)],
    },
    "boss": {
        "body": [("Star", 1.36, 1.36, 0.8, 9), ("Star", 1.4, 1.4, 0.76, 9), ("Star", 1.44, 1.44, 0.72, 10), ("Star", 1.5, 1.5, 0.7, 12)],
        "tail": [("Diamond", 0.9, 1.6), ("Diamond", 0.95, 1.7), ("Star", 1.4, 1.4, 0.4, 5), ("Star", 1.5, 1.5, 0.36, 6)],
    },
}

# Shared effects: resource path -> template.
FX_MATERIALS = {
    "FX_HaloGold": "#FFD166",
    "FX_HaloFrost": "#E3F6FF",
    "FX_HaloCandy": "#FF9EC7",
    "FX_BossMane": "#B00000",
}


def shape(spec):
    kind, x, z = spec[0], spec[1], spec[2]
    s = {"kind": kind, "size": [x, 1, z]}
    if len(spec) > 3:
        s["innerRatio"] = spec[3]
        s["points"] = spec[4]
    return s


def head_shapes(boss, accent):
    sizes = BOSS_HEAD_SIZES if boss else HEAD_SIZES
    out = []
    for level, (x, z) in enumerate(sizes):
        if boss:
            eye, pupil = ("#FF2E2E", "#1A0000") if level < 2 else (accent, "#2A0000")
            if level == 3:
                eye, pupil = "#FFD60A", "#7A0000"
        else:
            eye, pupil = ("#FFFFFF", "#000000") if level < 2 else (accent, "#000000")
            if level == 3:
                pupil = "#1B1B3A"
        out.append({"kind": "HeadDisc", "size": [x, 1, z], "eyeColor": eye, "pupilColor": pupil})
    return out


def style_of(skin_id, skin_type, grade):
    if skin_type == 2:
        return "boss"
    if skin_type == 3:
        return "christmas"
    if skin_type == 4:
        return "snack"
    return {1: "common", 2: "rare", 3: "epic"}.get(grade, "common")


def effects_of(skin_type, grade):
    """(head effect, tail effect) resource paths or None."""
    if skin_type == 2:
        return "Skin/FX/BossMane", "Skin/FX/TailEmbers"
    if grade != 3:
        return None, None
    if skin_type == 3:
        return "Skin/FX/HeadHaloFrost", "Skin/FX/TailSnow"
    if skin_type == 4:
        return "Skin/FX/HeadHaloCandy", "Skin/FX/TailSprinkles"
    return "Skin/FX/HeadHaloGold", "Skin/FX/TailSparkle"


# ---------------------------------------------------------------- writing files

def mesh_template(name, kind, size, material, order, inner=None, points=None):
    s = {"kind": kind, "size": [size, 1, size]}
    if inner is not None:
        s["innerRatio"] = inner
    if points is not None:
        s["points"] = points
    return {"name": name, "components": [{"type": "MeshRenderer", "fields": {
        "sortingOrder": order, "material": {"asset": "materials/skins/" + material}, "shape": s}}]}


def particle_template(name, colour, rate, size, speed, life):
    return {"name": name, "components": [{"type": "ParticleSystem", "fields": {
        "sortingOrder": 3,
        "main": {"loop": True, "duration": 1.0, "startLifetime": life, "startSpeed": speed,
                 "startSize": size, "startColor": colour, "maxParticles": 60},
        "emission": {"rateOverTime": rate, "burstCount": 0},
        "playOnAwake": True}}]}


def write_effects():
    for name, colour in FX_MATERIALS.items():
        write_json(os.path.join(ROOT, "materials", "skins", name + ".mat"),
                   {"color": colour + "FF", "properties": {"_OutlineWidth": 0.0}})
    fx = os.path.join(ROOT, "Skin", "FX")
    # Halos sit a little above the head; the hole leaves the head and its eyes in view.
    write_json(os.path.join(fx, "HeadHaloGold.json"), mesh_template("HeadHaloGold", "Ring", 1.95, "FX_HaloGold", 3, 0.82))
    write_json(os.path.join(fx, "HeadHaloFrost.json"), mesh_template("HeadHaloFrost", "Ring", 1.95, "FX_HaloFrost", 3, 0.82))
    write_json(os.path.join(fx, "HeadHaloCandy.json"), mesh_template("HeadHaloCandy", "Ring", 1.95, "FX_HaloCandy", 3, 0.82))
    # The boss's spiked mane is drawn under its head.
    write_json(os.path.join(fx, "BossMane.json"), mesh_template("BossMane", "Star", 2.9, "FX_BossMane", -1, 0.6, 12))
    write_json(os.path.join(fx, "TailSparkle.json"), particle_template("TailSparkle", "#FFE066FF", 14, 0.25, 2.4, 0.8))
    write_json(os.path.join(fx, "TailSnow.json"), particle_template("TailSnow", "#FFFFFFFF", 12, 0.28, 1.8, 1.0))
    write_json(os.path.join(fx, "TailSprinkles.json"), particle_template("TailSprinkles", "#FF7EB6FF", 14, 0.24, 2.2, 0.8))
    write_json(os.path.join(fx, "TailEmbers.json"), particle_template("TailEmbers", "#FF3B1FFF", 16, 0.26, 2.6, 0.7))


def write_skin(row):
    sid = row["id"]
    name, colour, outline, accent, ink = PALETTE[sid]
    boss = row["type"] == 2
    style = STYLES[style_of(sid, row["type"], row["grade"])]
    head_fx, tail_fx = effects_of(row["type"], row["grade"])
    mat_name = "Skin_%d" % sid
    write_json(os.path.join(ROOT, "materials", "skins", mat_name + ".mat"), {
        "color": colour + "FF",
        "properties": {"_OutlineWidth": 0.14 if boss else 0.1, "_OutlineColor": outline + "FF"}})
    asset = {
        "type": "Ashgrove::Skin::SkinItem",
        "comment": name,
        "fields": {
            "_headMesh": head_shapes(boss, accent),
            "_bodyMesh": [shape(s) for s in style["body"]],
            "_tailMesh": [shape(s) for s in style["tail"]],
            "_material": {"asset": "materials/skins/" + mat_name},
            "_headFX": {"asset": head_fx} if head_fx else None,
            "_tailFX": {"asset": tail_fx} if tail_fx else None,
            "_previewSprite": {"asset": row["thumbnail_path"]},
            "_inkColorType": INK[ink],
            "_id": sid,
            "_type": row["type"],
            "_grade": row["grade"],
        },
    }
    write_json(os.path.join(ROOT, row["skin_path"] + ".json"), asset)
    write_png(os.path.join(ROOT, row["thumbnail_path"] + ".png"),
              thumbnail(colour, outline, accent, style["body"][0], boss, row["grade"] == 3 and not boss))


# ---------------------------------------------------------------- the preview pictures

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def in_star(px, py, cx, cy, r_out, r_in, points):
    dx, dy = px - cx, py - cy
    d = math.hypot(dx, dy)
    if d > r_out:
        return False
    if d < r_in:
        return True
    # Radius of the star's edge at this angle, first point straight up.
    a = (math.atan2(dx, -dy)) % (2 * math.pi)
    sector = math.pi / points
    k = int(a // sector)
    t = (a - k * sector) / sector
    r0, r1 = (r_out, r_in) if k % 2 == 0 else (r_in, r_out)
    # Edge between the two rim points, in polar form along the chord.
    a0, a1 = 0.0, sector
    x0, y0 = r0 * math.cos(a0), r0 * math.sin(a0)
    x1, y1 = r1 * math.cos(a1), r1 * math.sin(a1)
    ang = t * sector
    ux, uy = math.cos(ang), math.sin(ang)
    # Intersection of the ray (ux, uy) with the chord.
    ex, ey = x1 - x0, y1 - y0
    den = ux * ey - uy * ex
    if abs(den) < 1e-9:
        return d <= r0
    s = (x0 * ey - y0 * ex) / den
    return d <= s


def thumbnail(colour, outline, accent, body_spec, boss, halo, size=128):
    """Head and two body parts seen from above, heading up, on a clear background."""
    fill, line, acc = rgb(colour), rgb(outline), rgb(accent)
    ow = 4.0
    shapes = []  # (test(x, y) -> bool, colour), painted in order

    def disc(cx, cy, rx, ry, c):
        shapes.append((lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, c))

    def ring(cx, cy, ro, ri, c):
        shapes.append((lambda x, y: ri * ri <= (x - cx) ** 2 + (y - cy) ** 2 <= ro * ro, c))

    def star(cx, cy, ro, ri, n, c):
        shapes.append((lambda x, y: in_star(x, y, cx, cy, ro, ri, n), c))

    def body(cx, cy, r):
        kind = body_spec[0]
        if kind == "Star":
            star(cx, cy, r + ow, r * body_spec[3] + ow, body_spec[4], line)
            star(cx, cy, r, r * body_spec[3], body_spec[4], fill)
        else:
            disc(cx, cy, r + ow, r + ow, line)
            disc(cx, cy, r, r, fill)

    hx, hy, hrx, hry = 64, 44, 29, 31
    if boss:
        star(hx, hy, 52, 32, 12, (0x8B, 0, 0))
    body(64, 104, 20)
    body(64, 78, 23)
    disc(hx, hy, hrx + ow, hry + ow, line)
    disc(hx, hy, hrx, hry, fill)
    eye, pupil = ((0xFF, 0x2E, 0x2E), (0x1A, 0, 0)) if boss else ((255, 255, 255), (0, 0, 0))
    for side in (-1, 1):
        ex, ey = hx + side * 0.22 * 2 * hrx, hy - 0.17 * 2 * hry
        er, pr = 0.17 * 2 * hrx, 0.09 * 2 * hrx
        disc(ex, ey, er, er, eye)
        disc(ex, ey - 0.06 * 2 * hry, pr, pr, pupil)
    if halo:
        ring(hx, hy, 42, 36, acc if acc != (255, 255, 255) else (0xFF, 0xD1, 0x66))

    ss = 3
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r = g = b = a = 0
            for sy in range(ss):
                for sx in range(ss):
                    px, py = x + (sx + 0.5) / ss, y + (sy + 0.5) / ss
                    c = None
                    for test, col in shapes:
                        if test(px, py):
                            c = col
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 255
            n = ss * ss
            if a:
                cover = a // 255
                row += bytes((r // cover, g // cover, b // cover, a // n))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return size, size, rows


def write_png(path, image):
    w, h, rows = image
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png_rows(path, w, h, rows)


def main():
    with open(SHEET, encoding="utf-8") as f:
        rows = json.load(f)[1:]
    write_effects()
    for row in rows:
        write_skin(row)
    print("wrote %d skins" % len(rows))


if __name__ == "__main__":
    main()
