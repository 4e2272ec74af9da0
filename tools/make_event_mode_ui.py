#!/usr/bin/env python3
"""Writes what the season-event mode needs besides code: the event result screens and the event
item counters of both events, the collectibles' pictures, the event tuning assets and the two
play scenes (built from the "Main" scene: same field, walls, snakes and services, no boss).

    python3 tools/make_event_mode_ui.py          # from the repository root

Standard library only; every output is rewritten. Layout: portrait 900 x 1600.
"""
import copy
import json
import math
import os

import ui_json
from make_bars_ui import icon_apple
from ui_json import STRETCH, button, image, node, rect, text, write_json
from ui_json import centre as at
from ui_pictures import both, circle, hexc, poly, render, ring, rrect, write_png

REPO = os.getcwd()
RES = os.path.join(REPO, "resources")
THUMBS = "SeasonEvent/Currency/Thumb"  # the pictures' folder, as "SeasonEventCurrencyData" names them

# Per event: its collectibles (currency name, field item type, weight), colours and title.
EVENTS = {
    "Christmas": {
        "items": [("Christmas_Beads", "Beads", 30), ("Christmas_Leaves", "Leaves", 25),
                  ("Christmas_Bells", "Bells", 20), ("Christmas_SantaGloves", "SantaGloves", 15),
                  ("Christmas_Cane", "Cane", 10)],
        "title": "#C62828FF", "bar": "#2E7D5BFF", "panel": "#163A32FF", "dim": "#0A1A17F7",
        "background": "#1E3A34FF", "field": "FieldChristmas", "wall": "WallChristmas",
    },
    "Snack": {
        "items": [("Snack_CupCake_Blue", "CupCake_Blue", 30), ("Snack_Donut_Black", "Donut_Black", 25),
                  ("Snack_Donut_Pink", "Donut_Pink", 20), ("Snack_Pudding", "Pudding", 15),
                  ("Snack_CupCake_Pink", "CupCake_Pink", 10)],
        "title": "#E0457BFF", "bar": "#8E5BD6FF", "panel": "#3A2150FF", "dim": "#1A0F24F7",
        "background": "#3B2A3FFF", "field": "FieldSnack", "wall": "WallSnack",
    },
}

# ----------------------------------------------------------------------------- pictures

def thumb_beads():
    beads = [(.2, .3), (.36, .5), (.5, .62), (.64, .5), (.8, .3)]
    out = [(lambda x, y: abs(y - (.3 + .32 * math.sin(math.pi * min(max((x - .2) / .6, 0), 1)))) < .02
            and .18 <= x <= .82, hexc("#F4D35E"))]
    for i, (cx, cy) in enumerate(beads):
        out.append((circle(cx, cy, .12), hexc("#B51F2E")))
        out.append((circle(cx, cy, .1), hexc(["#E63946", "#F4C430", "#2A9D8F"][i % 3])))
        out.append((circle(cx - .035, cy - .035, .03), hexc("#FFFFFFB0")))
    return out


def thumb_leaves():
    def leaf(cx, cy, ang):
        ca, sa = math.cos(ang), math.sin(ang)
        def inside(x, y):
            u = (x - cx) * ca + (y - cy) * sa
            v = -(x - cx) * sa + (y - cy) * ca
            if abs(u) > .3:
                return False
            w = .13 * math.sqrt(max(0.0, 1 - (u / .3) ** 2)) * (1 + .18 * math.cos(u * 31))
            return abs(v) <= w
        return inside
    return [(leaf(.34, .44, math.radians(-35)), hexc("#1E7A5A")), (leaf(.66, .44, math.radians(35)), hexc("#2A9D8F")),
            (circle(.42, .66, .09), hexc("#B51F2E")), (circle(.58, .66, .09), hexc("#E63946")),
            (circle(.5, .54, .09), hexc("#D62839")), (circle(.47, .51, .025), hexc("#FFFFFFB0"))]


def thumb_bells():
    bell = lambda x, y: (circle(.5, .4, .24)(x, y) and y <= .46) or poly([(.26, .42), (.74, .42), (.86, .76), (.14, .76)])(x, y)
    return [(bell, hexc("#D4A017")), (both(bell, lambda x, y: x < .44), hexc("#F4C430")),
            (rrect(.12, .72, .88, .8, .04), hexc("#B8860B")), (circle(.5, .84, .08), hexc("#8B5E0B")),
            (rrect(.46, .1, .54, .18, .02), hexc("#8B5E0B")),
            (poly([(.5, .18), (.3, .08), (.3, .24)]), hexc("#C62828")), (poly([(.5, .18), (.7, .08), (.7, .24)]), hexc("#C62828"))]


def thumb_gloves():
    mitten = lambda x, y: rrect(.26, .22, .7, .7, .2)(x, y) or circle(.74, .42, .12)(x, y) and x > .6
    cuff = rrect(.22, .66, .74, .86, .06)
    return [(mitten, hexc("#C1121F")), (both(mitten, lambda x, y: x < .4 and y < .5), hexc("#E63946")),
            (cuff, hexc("#F1F5F9")), (circle(.32, .76, .03), hexc("#D9DEE5")), (circle(.6, .8, .03), hexc("#D9DEE5"))]


def thumb_cane():
    def shape(x, y):
        hook = ring(.42, .32, .1, .22)(x, y) and y <= .32
        stem = rrect(.52, .3, .64, .92, .05)(x, y)
        tip = rrect(.2, .3, .32, .44, .05)(x, y)
        return hook or stem or tip
    stripes = lambda x, y: shape(x, y) and math.sin((x + y) * 40) > .2
    return [(shape, hexc("#FFFFFF")), (stripes, hexc("#E63946"))]


def thumb_cupcake(frost, cherry="#E63946"):
    cup = poly([(.22, .56), (.78, .56), (.68, .9), (.32, .9)])
    ribs = lambda x, y: cup(x, y) and math.sin(x * 60) > .4
    top = lambda x, y: circle(.5, .5, .28)(x, y) and y <= .6 or circle(.34, .56, .12)(x, y) or circle(.66, .56, .12)(x, y)
    return [(cup, hexc("#C98B4F")), (ribs, hexc("#A86F3A")), (top, hexc(frost)),
            (both(top, lambda x, y: x < .42 and y < .46), hexc("#FFFFFF70")), (circle(.5, .2, .08), hexc(cherry))]


def thumb_donut(icing, sprinkles=("#FFFFFF", "#FFD23F", "#4AA8FF")):
    return [(ring(.5, .5, .14, .42), hexc("#C98B4F")), (ring(.5, .5, .16, .36), hexc(icing)),
            (circle(.36, .32, .03), hexc(sprinkles[0])), (circle(.66, .36, .03), hexc(sprinkles[1])),
            (circle(.62, .68, .03), hexc(sprinkles[2])), (circle(.3, .58, .03), hexc(sprinkles[0])),
            (circle(.5, .76, .03), hexc(sprinkles[1]))]


def thumb_pudding():
    body = poly([(.3, .36), (.7, .36), (.84, .8), (.16, .8)])
    return [(rrect(.08, .76, .92, .88, .06), hexc("#DCE3EA")), (body, hexc("#F2C572")),
            (both(body, lambda x, y: y < .5), hexc("#8A4B1B")),
            (lambda x, y: circle(.5, .36, .2)(x, y) and y <= .38, hexc("#8A4B1B")),
            (circle(.5, .16, .07), hexc("#E63946")), (both(body, lambda x, y: .24 < x < .3 and y > .56), hexc("#FFF1C980"))]


THUMB_SET = {
    "Apple": icon_apple,  # the event currency the matches cost
    "Christmas_Beads": thumb_beads, "Christmas_Leaves": thumb_leaves, "Christmas_Bells": thumb_bells,
    "Christmas_SantaGloves": thumb_gloves, "Christmas_Cane": thumb_cane,
    "Snack_CupCake_Blue": lambda: thumb_cupcake("#5DADE2"), "Snack_CupCake_Pink": lambda: thumb_cupcake("#FF8FAB", "#C1121F"),
    "Snack_Donut_Black": lambda: thumb_donut("#5A3825"), "Snack_Donut_Pink": lambda: thumb_donut("#FF5D8F"),
    "Snack_Pudding": thumb_pudding,
}

# ----------------------------------------------------------------------------- templates

def banner(name, label, color, pos, width=640, active=True):
    return node(name, at(pos, (width, 116)), [image(color, radius=40)],
                [node("Title", at((0, 0), (width - 40, 100)), [text(label, 60)])], active=active)


def reward_view(event, cfg):
    """The event result screen. Paths below are relative to the root."""
    slots = 5
    slot_w = 120
    bar_w = slots * slot_w
    base = "RTF"
    items = []
    for k in range(5):
        items.append(node("Item_%d" % k, at((0, 0), (130, 150)), [], [
            node("IMG_Icon", at((0, 18), (100, 100)), [image(preserve=True)]),
            node("TMP_Count", at((0, -52), (130, 46)), [text("x0", 40)]),
        ], active=False))
    collected = node("GO_CollectedItem", at((0, 400), (800, 340)), [], [
        banner("GO_Title", "COLLECTED", cfg["title"], (0, 110)),
        node("GO_ItemLayout", at((0, -70), (760, 170)),
             [image(cfg["panel"], radius=36),
              {"type": "HorizontalLayoutGroup",
               "fields": {"childAlignment": "MiddleCenter", "spacing": 12, "childForceExpandWidth": False,
                          "childForceExpandHeight": False}}], items),
    ], active=False)
    coin_reward = node("GO_CoinReward", at((0, 400), (800, 200)), [], [
        banner("GO_CoinTitle", "REWARD", cfg["title"], (0, 0)),
    ], active=False)
    money = node("GO_MoneyBG", at((0, 110), (640, 150)), [image("#1D3557FF", radius=44)], [
        node("RTF_CoinImage", at((-60, 0), (560, 130)), [], [
            node("IMG_Coin", at((-190, 0), (96, 96)), [image(sprite="UI/Bars/Coin", radius=48)]),
            node("TMP_CoinCount", at((-5, 0), (250, 110)), [text("+ 0", 64, align="MiddleLeft", auto=False)]),
        ]),
        node("Jam", at((210, 0), (180, 70)), [], [
            node("Gem", at((-50, 0), (60, 60)), [image(sprite="UI/Bars/Gem", radius=14)]),
            node("TMP_JamCount", at((30, 0), (100, 60)), [text("+ 1", 44, color="#4CC9F0FF", align="MiddleLeft", auto=False)]),
        ]),
    ])
    random_title = node("GO_RandomTitle", at((0, -75), (600, 70)), [],
                        [node("Caption", STRETCH, [text("LUCKY BONUS", 46, color="#FFD23FFF")])], active=False)
    bonus_pics, bonus_texts, ticks = [], [], []
    for i in range(slots):
        x = -bar_w / 2 + slot_w * (i + .5)
        bonus_pics.append(node("IMG_Bonus_%d" % i, at((x, 12), (76, 76)), [image(preserve=True)]))
        bonus_texts.append(node("TMP_Bonus_%d" % i, at((x, -40), (110, 40)), [text("x0", 32)]))
        if i:
            ticks.append(node("Tick_%d" % i, at((-bar_w / 2 + slot_w * i, 0), (4, 100)), [image("#FFFFFF33")]))
    arrow_y = 78
    box = node("GO_RandomBox", at((0, -200), (bar_w, 130)), [], [
        node("IMG_RandomBoxBG", at((0, 0), (bar_w, 130)), [image(cfg["bar"], radius=30)],
             ticks + bonus_pics + bonus_texts + [
                 node("ArrowStart", at((-bar_w / 2, arrow_y), (0, 0))),
                 node("ArrowEnd", at((bar_w / 2, arrow_y), (0, 0))),
             ]),
    ], active=False)
    # The arrow sits beside the marks, in the bar's space, so their anchored positions agree.
    box["children"][0]["children"].append(
        dict(node("IMG_Arrow", at((-bar_w / 2, arrow_y), (36, 36)), [image("#FFFFFFFF", radius=4)]),
             transform={"rotation": [0, 0, 45]}))
    ad = node("BTN_AD", at((0, -420), (560, 150)), [image("#8AC926FF", radius=48, raycast=True), button(base + "/BTN_AD")], [
        node("Badge", at((-200, 0), (90, 70)), [image("#FFFFFF33", radius=16)],
             [node("Text", at((0, 0), (90, 60)), [text("AD", 34, auto=False)])]),
        node("Label", at((10, 28), (300, 50)), [text("CLAIM", 40, auto=False)]),
        node("IMG_BonusItem", at((-72, -28), (62, 62)), [image(preserve=True)]),
        node("TMP_BonusCount", at((45, -28), (140, 60)), [text("+0", 52, color="#FFFF04FF", align="MiddleLeft", auto=False)]),
    ])
    no = node("BTN_NoThanks", at((0, -570), (400, 90)), [image("#00000000", raycast=True), button(base + "/BTN_NoThanks")],
              [node("Label", STRETCH, [text("No, thanks", 40, color="#FFFFFFB3", bold=False, auto=False)])], active=False)

    children = [collected, coin_reward, money, random_title, box, ad, no]
    root = {"name": "EventRewardView_" + event, "layer": "UI",
            "rect": rect((0, 0), (0, 0), (.5, .5), (450, 800), (900, 1600)),
            "components": [
                ui_json.canvas(11, override=True),
                ui_json.scaler(),
                {"type": "GraphicRaycaster"},
                {"type": "Ashgrove::UI::EventRewardView", "fields": reward_fields(base, slots)},
            ],
            "children": [node("IMG_Dimd", STRETCH, [image(cfg["dim"], raycast=True)]),
                         node(base, STRETCH, [], children)]}
    return root


def reward_fields(base, slots):
    box = base + "/GO_RandomBox/IMG_RandomBoxBG"
    layout = base + "/GO_CollectedItem/GO_ItemLayout"
    return {
        "LIST_CLS_Item": [{"GO_Self": {"ref": "%s/Item_%d" % (layout, k)},
                           "RTF_Self": {"ref": "%s/Item_%d" % (layout, k), "component": "Transform"},
                           "IMG_Icon": {"ref": "%s/Item_%d/IMG_Icon" % (layout, k), "component": "Image"},
                           "TMP_Count": {"ref": "%s/Item_%d/TMP_Count" % (layout, k), "component": "Text"}}
                          for k in range(5)],
        "LIST_IMG_Bonus": [{"ref": "%s/IMG_Bonus_%d" % (box, i), "component": "Image"} for i in range(slots)],
        "LIST_TMP_Bonus": [{"ref": "%s/TMP_Bonus_%d" % (box, i), "component": "Text"} for i in range(slots)],
        "_arrowSweepTime": 1.1,
        "_onSweepIconSize": 1.35,
        "_iconScaleCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                                     {"time": 0.5, "value": 1, "inTangent": 0, "outTangent": 0},
                                     {"time": 1, "value": 0, "inTangent": 0, "outTangent": 0}]},
        "_arrowStartPos": {"ref": box + "/ArrowStart", "component": "Transform"},
        "_arrowEndPos": {"ref": box + "/ArrowEnd", "component": "Transform"},
    }


def item_hud(event, cfg):
    """The event item counters: a column of pills at the right edge, under the buff badges."""
    w, h, gap = 150, 64, 10
    n = len(cfg["items"])
    pills = []
    for k, (currency, _, _) in enumerate(cfg["items"]):
        path = "Counters/" + currency
        pills.append(node(currency, rect((1, 1), (1, 1), (1, 1), (0, -k * (h + gap)), (w, h)),
                          [{"type": "Ashgrove::UI::EventItemHUD",
                            "fields": {"_currencyType": currency, "_useAbsorbFx": False,
                                       "_icon": {"ref": path + "/Icon", "component": "Image"},
                                       "_valueTMP": {"ref": path + "/Value", "component": "Text"}}}],
                          [node("BG", STRETCH, [image("#0E1A30C0", radius=28)]),
                           node("Icon", rect((0, .5), (0, .5), (.5, .5), (34, 0), (54, 54)),
                                [image(sprite=THUMBS + "/" + currency, preserve=True)]),
                           node("Value", rect((0, 0), (1, 1), (.5, .5), (30, 0), (-76, -8)), [text("0", 36)])]))
    return {"name": "EventItemHUD_" + event, "layer": "UI", "rect": STRETCH,
            "children": [node("Counters", rect((1, 1), (1, 1), (1, 1), (-24, -112), (w, n * (h + gap) - gap)), [],
                              pills)]}


# ----------------------------------------------------------------------------- tuning and scenes

def mode_data(cfg):
    return {"type": "Ashgrove::EventModeData", "fields": {
        "_phasePlayTime": [45, 60, 90, 120],
        "_itemSpawnDelay": [4, 3.5, 3, 2.5],
        "_eventItemScale": 1.6,
        "_eventSpawnDistance": 38,
        "_eventItemType": [item for _, item, _ in cfg["items"]],
        "_eventSpawnProb": [weight for _, _, weight in cfg["items"]],
        "_eventItemSpawnDelay": [1.6, 1.4, 1.2, 1.0],
        "_spawnLevelRateRange": [[0.5, 1.1], [0.6, 1.2], [0.7, 1.3], [0.8, 1.4]],
        "_respawnDelays": [3, 2.5, 2, 1.5],
        "_growDelays": [3, 3, 2.5, 2],
        "_growMaxLevels": [4, 5, 6, 8],
        "_growEnemyCounts": [4, 4, 5, 6],
        "_growLevelRange": [[-3, 3], [-3, 4], [-2, 5], [-2, 6]],
    }}


def event_scene(main, event, cfg):
    scene = copy.deepcopy(main)
    roots = scene["roots"]
    for r in roots:
        for c in r.get("components", []):
            if c["type"] == "Ashgrove::GameStateManager":
                c["fields"]["_mode"] = event
            if c["type"] == "Camera":
                c["fields"]["backgroundColor"] = cfg["background"]
        if r.get("name") in ("Field", "Field2"):
            for c in r["components"]:
                if c["type"] == "MeshRenderer":
                    c["fields"]["material"] = {"asset": "materials/" + cfg["field"] + ("2" if r["name"] == "Field2" else "")}
    manager = next(r for r in roots if r.get("name") == "IngameManager")
    for wall in next(c for c in manager["children"] if c.get("name") == "FieldWall").get("children", []):
        for c in wall.get("components", []):
            if c["type"] == "MeshRenderer":
                c["fields"]["material"] = {"asset": "materials/" + cfg["wall"]}
    comp = manager["components"][0]
    fields = comp["fields"]
    comp["type"] = "Ashgrove::IngameManager_SeasonEvent"
    for key in ("_mainData", "_boss", "_bossPoints", "_bossEndPoint", "_bossEndPoint2", "_playerEndPoint",
                "_playerEndPoint2"):
        fields.pop(key, None)
    fields["_mode"] = event
    fields["_eventData"] = {"asset": "Ingame/EventMode/%sModeData" % event}
    manager["children"] = [c for c in manager["children"] if c.get("name") not in ("Boss", "BossPoints", "BossFight")]
    return scene


def field_material(color):
    return {"color": color}


def main():
    thumbs = os.path.join(RES, *THUMBS.split("/"))
    os.makedirs(thumbs, exist_ok=True)
    for name, fn in THUMB_SET.items():
        write_png(os.path.join(thumbs, name + ".png"), 128, 128, render(128, 128, fn()))
    with open(os.path.join(RES, "scenes", "Main.json"), encoding="utf-8") as f:
        main_scene = json.load(f)
    fields = {"FieldChristmas": "#4F7F8CFF", "FieldChristmas2": "#5B7399FF",
              "FieldSnack": "#A57FA8FF", "FieldSnack2": "#7F93B8FF",
              "WallChristmas": "#2B4A57FF", "WallSnack": "#5E3F66FF"}
    for name, color in fields.items():
        write_json(os.path.join(RES, "materials", name + ".mat"), field_material(color))
    for event, cfg in EVENTS.items():
        write_json(os.path.join(RES, "UI", "EventRewardView_%s.json" % event), reward_view(event, cfg))
        write_json(os.path.join(RES, "UI", "EventItemHUD_%s.json" % event), item_hud(event, cfg))
        write_json(os.path.join(RES, "Ingame", "EventMode", "%sModeData.json" % event), mode_data(cfg))
        write_json(os.path.join(RES, "scenes", "%s.json" % event), event_scene(main_scene, event, cfg))


if __name__ == "__main__":
    main()
