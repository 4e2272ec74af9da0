#!/usr/bin/env python3
"""Writes the lobby bars' templates and their icons: the top bar with its counters, the middle
bar with its shop, skin, ranking, event and boost buttons, and the permanent-upgrade buttons.

    python3 tools/make_bars_ui.py          # from the repository root

Standard library only. Every output is rewritten, so change a layout or an icon here and run
the script again. Layout: portrait 900 x 1600, everything inside the safe area.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "UI")
ICONS = "UI/Bars"  # resource folder of the generated pictures

# ----------------------------------------------------------------------------- pictures

from ui_pictures import both, circle, hexc, minus, poly, render, ring, rrect, star, vgrad, write_png  # noqa: F401 (shared with the other generators)


def icon_coin():
    return [(circle(.5, .5, .46), hexc("#B7791F")), (circle(.5, .5, .40), hexc("#FFC93C")),
            (ring(.5, .5, .27, .32), hexc("#E9A319")), (star(.5, .5, .09, .2), hexc("#FFF3C4"))]


def icon_gem():
    top = [(.5, .06), (.9, .36), (.5, .94), (.1, .36)]
    return [(poly(top), hexc("#2FB7E8")), (poly([(.5, .06), (.9, .36), (.5, .36)]), hexc("#8FE3FF")),
            (poly([(.1, .36), (.5, .36), (.5, .94)]), hexc("#1C8DC0")),
            (poly([(.3, .36), (.5, .12), (.7, .36)]), hexc("#CFF4FF"))]


def icon_apple():
    body = lambda x, y: circle(.36, .58, .3)(x, y) or circle(.64, .58, .3)(x, y) or circle(.5, .72, .22)(x, y)
    return [(body, hexc("#E63946")), (circle(.38, .5, .1), hexc("#FF8A94")),
            (rrect(.47, .12, .53, .34, .03), hexc("#6B3E1E")),
            (poly([(.53, .26), (.74, .1), (.86, .2), (.64, .32)]), hexc("#3BB273"))]


def icon_gear():
    def teeth(x, y):
        dx, dy = x - .5, y - .5
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        edge = .36 + (.1 if math.cos(8 * a) > 0.2 else 0)
        return r <= edge
    return [(minus(teeth, circle(.5, .5, .14)), hexc("#FFFFFF"))]


def icon_magnet():
    u = lambda x, y: (ring(.5, .46, .14, .36)(x, y) and y >= .46) or \
        (rrect(.14, .14, .36, .47, .0)(x, y)) or (rrect(.64, .14, .86, .47, .0)(x, y))
    tips = lambda x, y: rrect(.14, .1, .36, .26, .02)(x, y) or rrect(.64, .1, .86, .26, .02)(x, y)
    return [(u, hexc("#E63946")), (tips, hexc("#F1F5F9"))]


def icon_bolt():
    return [(poly([(.58, .04), (.18, .56), (.46, .56), (.36, .96), (.82, .4), (.54, .4), (.66, .04)]), hexc("#FFD23F"))]


def icon_up():
    return [(poly([(.5, .06), (.9, .48), (.66, .48), (.66, .92), (.34, .92), (.34, .48), (.1, .48)]), hexc("#4ADE80"))]


def icon_star():
    return [(star(.5, .54, .2, .46), hexc("#FFD23F")), (star(.5, .54, .1, .24), hexc("#FFF3C4"))]


def icon_video():
    return [(rrect(.06, .2, .94, .8, .12), hexc("#FFFFFF")),
            (poly([(.4, .34), (.4, .66), (.68, .5)]), hexc("#7C3AED"))]


def icon_bag():
    return [(ring(.5, .34, .14, .2), hexc("#FFFFFF")), (rrect(.14, .34, .86, .92, .08), hexc("#FFB703")),
            (circle(.36, .5, .04), hexc("#7A4B00")), (circle(.64, .5, .04), hexc("#7A4B00"))]


def icon_shirt():
    return [(poly([(.3, .12), (.42, .12), (.5, .22), (.58, .12), (.7, .12), (.94, .34), (.82, .48), (.74, .42),
                   (.74, .9), (.26, .9), (.26, .42), (.18, .48), (.06, .34)]), hexc("#FF7EB6")),
            (rrect(.26, .56, .74, .66, .0), hexc("#FFFFFF"))]


def icon_trophy():
    cup = lambda x, y: (y <= .5 and circle(.5, .14, .34)(x, y) is False and .22 <= x <= .78 and y >= .12) or \
        circle(.5, .4, .28)(x, y) and y >= .12
    return [(ring(.22, .32, .08, .13), hexc("#E9A319")), (ring(.78, .32, .08, .13), hexc("#E9A319")),
            (cup, hexc("#FFC93C")), (rrect(.44, .6, .56, .78, 0), hexc("#E9A319")),
            (rrect(.28, .78, .72, .9, .03), hexc("#B7791F"))]


def icon_tree():
    return [(poly([(.5, .1), (.78, .46), (.22, .46)]), hexc("#2D9F5B")),
            (poly([(.5, .28), (.86, .76), (.14, .76)]), hexc("#238650")),
            (rrect(.42, .76, .58, .92, 0), hexc("#7A4B1E")), (star(.5, .12, .04, .1), hexc("#FFD23F")),
            (circle(.38, .62, .04), hexc("#E63946")), (circle(.62, .52, .04), hexc("#4AA8FF"))]


def icon_donut():
    return [(ring(.5, .5, .16, .44), hexc("#C98B4F")), (ring(.5, .5, .18, .38), hexc("#FF7EB6")),
            (circle(.38, .34, .03), hexc("#FFFFFF")), (circle(.66, .4, .03), hexc("#FFD23F")),
            (circle(.6, .7, .03), hexc("#4AA8FF")), (circle(.3, .6, .03), hexc("#FFFFFF"))]


def icon_clock():
    return [(circle(.5, .5, .44), hexc("#FFFFFF")), (circle(.5, .5, .36), hexc("#1D2A44")),
            (rrect(.46, .2, .54, .54, .02), hexc("#FFFFFF")), (rrect(.46, .46, .74, .54, .02), hexc("#FFFFFF"))]


def icon_coins():
    return [(circle(.38, .62, .3), hexc("#B7791F")), (circle(.38, .62, .25), hexc("#FFC93C")),
            (circle(.62, .42, .3), hexc("#B7791F")), (circle(.62, .42, .25), hexc("#FFC93C")),
            (star(.62, .42, .06, .13), hexc("#FFF3C4"))]


ICON_SET = {
    "Coin": icon_coin, "Gem": icon_gem, "Apple": icon_apple, "Gear": icon_gear, "Magnet": icon_magnet,
    "Bolt": icon_bolt, "LevelUp": icon_up, "Star": icon_star, "Video": icon_video, "Shop": icon_bag,
    "Skin": icon_shirt, "Trophy": icon_trophy, "Christmas": icon_tree, "Snack": icon_donut,
    "Clock": icon_clock, "Coins": icon_coins,
}

# Upgrade button backgrounds (the button's size, so they are drawn 1:1).
UPGRADE_W, UPGRADE_H = 264, 196


def button_bg(top, bottom, rim):
    r = 28.0
    w, h = UPGRADE_W, UPGRADE_H
    outer = rrect(0, 0, 1, 1, 0)
    def rounded(x, y, inset=0.0):
        X, Y = x * w, y * h
        x0, y0, x1, y1 = inset, inset, w - inset, h - inset
        if not (x0 <= X <= x1 and y0 <= Y <= y1):
            return False
        cx = min(max(X, x0 + r - inset), x1 - r + inset)
        cy = min(max(Y, y0 + r - inset), y1 - r + inset)
        return (X - cx) ** 2 + (Y - cy) ** 2 <= (r - inset) ** 2
    del outer
    return [(lambda x, y: rounded(x, y), hexc(rim)),
            (lambda x, y: rounded(x, y, 5) and y * h < h - 10, vgrad(top, bottom))]


# ----------------------------------------------------------------------------- templates

def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = rect((0, 0), (1, 1), (.5, .5), (0, 0), (0, 0))


def node(name, r, comps=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["rect"] = r
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def image(color="#FFFFFFFF", sprite=None, radius=0, raycast=False, preserve=False):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = {"asset": ICONS + "/" + sprite}
    if radius:
        f["cornerRadius"] = radius
    if preserve:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def text(t, size, color="#FFFFFFFF", align="MiddleCenter", bold=True, auto=True, minsize=16):
    f = {"text": t, "fontSize": size, "bold": bold, "alignment": align, "color": color,
         "enableWordWrapping": False, "raycastTarget": False}
    if auto:
        f.update({"enableAutoSizing": True, "fontSizeMin": minsize, "fontSizeMax": size})
    return {"type": "Text", "fields": f}


def button(target):
    return {"type": "Button", "fields": {"targetGraphic": {"ref": target, "component": "Image"}}}


def root(name, order, comps, children):
    return {"name": name, "layer": "UI", "rect": rect((0, 0), (0, 0), (.5, .5), (0, 0), (900, 1600)),
            "components": [{"type": "Canvas", "fields": {"sortingOrder": order}},
                           {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                               "referenceResolution": [900, 1600],
                                                               "matchWidthOrHeight": 0.5}}] + comps,
            "children": [node("SafeArea", STRETCH, [{"type": "SafeArea"}], children)]}


def counter(name, kind, path, icon, width, pos, shortcut, extra_fields=None, extra_children=None):
    """A currency pill: icon at the left, the amount, a "+" shortcut at the right (optional) and
    a small developer button under its left end."""
    right = 72 if shortcut else 18
    children = [
        node("BG", STRETCH, [image("#0E1A30D9", radius=40, raycast=True)]),
        node("Icon", rect((0, .5), (0, .5), (.5, .5), (40, 0), (72, 72)), [image(sprite=icon, preserve=True)]),
        node("Value", rect((0, 0), (1, 1), (.5, .5), ((80 - right) / 2, 0), (-(80 + right), -8)),
             [text("0", 40)]),
    ]
    fields = {"_icon": {"ref": path + "/Icon", "component": "Image"},
              "_valueTMP": {"ref": path + "/Value", "component": "Text"},
              "_cheatButton": {"ref": path + "/Cheat", "component": "Button"}}
    if shortcut:
        children.append(node("Shortcut", rect((1, .5), (1, .5), (1, .5), (-10, 0), (56, 56)),
                             [image("#34C759FF", radius=28, raycast=True), button(path + "/Shortcut")],
                             [node("Plus", STRETCH, [text("+", 46, auto=False)])]))
        fields["_shortcutButton"] = {"ref": path + "/Shortcut", "component": "Button"}
    children.append(node("Cheat", rect((0, 0), (0, 0), (0, 1), (6, -6), (70, 30)),
                         [image("#FF4D6DCC", radius=15, raycast=True), button(path + "/Cheat")],
                         [node("Label", STRETCH, [text("DEV", 20)])], active=False))
    children += extra_children or []
    fields.update(extra_fields or {})
    return node(name, rect((1, 1), (1, 1), (1, 1), pos, (width, 80)), [{"type": kind, "fields": fields}], children)


def top_view():
    base = "SafeArea"
    gem = counter("GemHUD", "Ashgrove::JamHUD", base + "/GemHUD", "Gem", 200, (-24, -28), False)
    coin = counter("CoinHUD", "Ashgrove::CoinHUD", base + "/CoinHUD", "Coin", 270, (-240, -28), True)
    apple_path = base + "/AppleHUD"
    badge = node("RegenTimer", rect((1, 0), (1, 0), (1, 1), (-4, -6), (116, 34)),
                 [image("#0E1A30E6", radius=17)],
                 [node("Clock", rect((0, .5), (0, .5), (.5, .5), (18, 0), (26, 26)), [image(sprite="Clock")]),
                  node("Time", rect((0, 0), (1, 1), (.5, .5), (14, 0), (-36, 0)), [text("", 24)])], active=False)
    apple = counter("AppleHUD", "Ashgrove::EventCurrencyHUD", apple_path, "Apple", 200, (-526, -28), True,
                    {"_currencyType": "Apple", "_regenTimer": {"ref": apple_path + "/RegenTimer"},
                     "_timeLeftToRegen": {"ref": apple_path + "/RegenTimer/Time", "component": "Text"}}, [badge])
    apple["active"] = False
    apple = {"name": apple.pop("name"), "active": False, **apple}
    setting = node("BTN_GameSetting", rect((0, 1), (0, 1), (0, 1), (24, -20), (92, 92)),
                   [image("#2B3A55F2", radius=28, raycast=True), button(base + "/BTN_GameSetting")],
                   [node("Icon", rect((.5, .5), (.5, .5), (.5, .5), (0, 0), (60, 60)), [image(sprite="Gear")])])
    comp = {"type": "Ashgrove::UI::TopView", "fields": {
        "_coinHud": {"ref": base + "/CoinHUD", "component": "Ashgrove::CoinHUD"},
        "_jamHud": {"ref": base + "/GemHUD", "component": "Ashgrove::JamHUD"},
        "_appleHud": {"ref": apple_path, "component": "Ashgrove::EventCurrencyHUD"}}}
    return root("TopView", 12, [comp], [setting, apple, coin, gem])


def square_button(name, path, label, icon, pos, anchor, color="#2E4B7AF2", reddot=None):
    """A 128 x 128 lobby entry: icon and a label inside, an optional red dot at its corner."""
    children = [node("Icon", rect((.5, 1), (.5, 1), (.5, 1), (0, -8), (82, 82)), [image(sprite=icon, preserve=True)]),
                node("Label", rect((0, 0), (1, 0), (.5, 0), (0, 4), (-8, 34)), [text(label, 26)])]
    if reddot:
        children.append(node(reddot, rect((1, 1), (1, 1), (.5, .5), (-10, -10), (30, 30)),
                             [image("#FF3B30FF", radius=15)], active=False))
    return node(name, rect(anchor, anchor, anchor, pos, (128, 128)),
                [image(color, radius=32, raycast=True), button(path)], children)


def event_group(cls, btn, path, label, icon, pos, color):
    p = path
    return node(cls, rect((1, 1), (1, 1), (1, 1), pos, (128, 170)), None, [
        node(btn, rect((0, 1), (1, 1), (.5, 1), (0, 0), (0, 128)),
             [button(p + "/" + btn + "/IMG_BG")],
             [node("IMG_BG", STRETCH, [image(color, radius=32, raycast=True)]),
              node("Icon", rect((.5, 1), (.5, 1), (.5, 1), (0, -8), (82, 82)), [image(sprite=icon, preserve=True)]),
              node("Label", rect((0, 0), (1, 0), (.5, 0), (0, 4), (-8, 34)), [text(label, 26)])]),
        node("GO_Time", rect((.5, 0), (.5, 0), (.5, 0), (0, 0), (136, 36)), [image("#0E1A30E6", radius=18)],
             [node("TMP_LeftTime", STRETCH, [text("0d 00h", 24, "#FFE066FF")])]),
        node("GO_Reddot", rect((1, 1), (1, 1), (.5, .5), (-10, -10), (30, 30)), [image("#FF3B30FF", radius=15)],
             active=False),
    ], active=False)


def boost_button(name, label_name, path, icon, caption, x):
    return node(name, rect((.5, 0), (.5, 0), (.5, 0), (x, 330), (196, 132)),
                [image("#5B2AA8F2", radius=30, raycast=True), button(path)], [
                    node("Icon", rect((0, .5), (0, .5), (.5, .5), (48, 8), (70, 70)), [image(sprite=icon, preserve=True)]),
                    node(label_name, rect((0, .5), (1, .5), (.5, .5), (40, 8), (-96, 60)), [text("", 38)]),
                    node("Caption", rect((0, 0), (1, 0), (.5, 0), (0, 6), (-16, 30)), [text(caption, 22, "#E9D8FFFF")]),
                    node("Video", rect((1, 1), (1, 1), (.5, .5), (-14, -12), (54, 40)), [image(sprite="Video", preserve=True)]),
                ])


def middle_view():
    base = "SafeArea"
    left = [square_button("BTN_Shop", base + "/BTN_Shop", "Shop", "Shop", (24, -150), (0, 1), reddot="GO_ShopReddot"),
            square_button("BTN_Skin", base + "/BTN_Skin", "Skins", "Skin", (24, -300), (0, 1)),
            square_button("BTN_WorldRanking", base + "/BTN_WorldRanking", "Ranking", "Trophy", (24, -450), (0, 1),
                          reddot="GO_WorldRankingReddot")]
    events = [event_group("CLS_ChristmasButton", "BTN_Christmas", base + "/CLS_ChristmasButton", "Xmas", "Christmas",
                          (-24, -150), "#1F7A4DF2"),
              event_group("CLS_SnackButton", "BTN_Snack", base + "/CLS_SnackButton", "Snack", "Snack", (-24, -340),
                          "#C2417EF2")]
    step = 212
    boosts = [boost_button("BTN_Magnet", "TMP_MagnetReward", base + "/BTN_Magnet", "Magnet", "Magnet", -1.5 * step),
              boost_button("BTN_Speed", "TMP_SpeedReward", base + "/BTN_Speed", "Bolt", "Speed", -0.5 * step),
              boost_button("BTN_Level", "TMP_LevelReward", base + "/BTN_Level", "LevelUp", "Level", 0.5 * step),
              boost_button("BTN_Coin", "TMP_CurrencyReward", base + "/BTN_Coin", "Coins", "Coins", 1.5 * step)]

    def group_refs(cls):
        return {"GO_Self": {"ref": base + "/" + cls}, "RTF_Self": {"ref": base + "/" + cls, "component": "Transform"}}
    comp = {"type": "Ashgrove::UI::MiddleView", "fields": {
        "CLS_ChristmasButton": group_refs("CLS_ChristmasButton"),
        "CLS_SnackButton": group_refs("CLS_SnackButton"),
        # the shop's red dot sits on the shop button, the ranking's on the ranking button
        "GO_ShopReddot": {"ref": base + "/BTN_Shop/GO_ShopReddot"},
        "GO_WorldRankingReddot": {"ref": base + "/BTN_WorldRanking/GO_WorldRankingReddot"}}}
    return root("MiddleView", 10, [comp], left + events + boosts)


UPGRADES = [("Level", "LevelUp", "Start level"), ("Speed", "Bolt", "Speed"), ("Item", "Star", "Item power")]


def upgrade_button(kind="Level", icon="LevelUp", title="Start level"):
    w, h = UPGRADE_W, UPGRADE_H
    return {"name": "UpgradeButton", "layer": "UI", "rect": rect((.5, .5), (.5, .5), (.5, .5), (0, 0), (w, h)),
            "components": [{"type": "Ashgrove::UpgradeButton", "fields": {
                "_type": kind,
                "_mainButton": {"ref": "Main", "component": "Button"},
                "_priceTMP": {"ref": "Main/Cost/Price", "component": "Text"},
                "_nextInfoTMP": {"ref": "Main/NextInfo", "component": "Text"},
                "_moneyIconImage": {"ref": "Main/Cost/CoinIcon", "component": "Image"},
                "_adIconImage": {"ref": "Main/Cost/AdIcon", "component": "Image"},
                "_adFreeTMP": {"ref": "Main/Cost/AdFree", "component": "Text"},
                "_baseBG": {"asset": ICONS + "/UpgradeBase"},
                "_adBG": {"asset": ICONS + "/UpgradeAd"}}}],
            "children": [node("Main", STRETCH,
                              [image(sprite="UpgradeBase", raycast=True), button("Main")], [
                node("Icon", rect((0, 1), (0, 1), (.5, .5), (52, -50), (68, 68)), [image(sprite=icon, preserve=True)]),
                node("Title", rect((0, 1), (1, 1), (0, .5), (92, -38), (-102, 40)), [text(title, 28, align="MiddleLeft")]),
                node("NextInfo", rect((0, 1), (1, 1), (0, .5), (92, -76), (-102, 40)),
                     [text("Lv +1", 34, "#1CD8FFFF", align="MiddleLeft")]),
                node("Cost", rect((0, 0), (1, 0), (.5, 0), (0, 14), (-28, 68)), [image("#00000059", radius=24)], [
                    node("CoinIcon", rect((.5, .5), (.5, .5), (.5, .5), (-58, 0), (50, 50)), [image(sprite="Coin")]),
                    node("Price", rect((.5, .5), (.5, .5), (.5, .5), (26, 0), (120, 56)), [text("800", 42)]),
                    node("AdIcon", rect((.5, .5), (.5, .5), (.5, .5), (-58, 0), (60, 44)),
                         [image(sprite="Video", preserve=True)], active=False),
                    node("AdFree", rect((.5, .5), (.5, .5), (.5, .5), (26, 0), (120, 56)), [text("FREE", 40)],
                         active=False),
                ]),
            ])]}


def upgrade_group():
    step = 284
    kids = []
    for k, (kind, icon, title) in enumerate(UPGRADES):
        kids.append({"instance": "UI/UpgradeButton", "name": "UpgradeButton_" + kind,
                     # Centre pivot: the instance's children are placed against the template's own pivot.
                     "rect": rect((.5, 0), (.5, 0), (.5, .5), ((k - 1) * step, UPGRADE_H // 2), (UPGRADE_W, UPGRADE_H)),
                     "overrides": {".": {"Ashgrove::UpgradeButton": {"_type": kind}},
                                   "Main/Icon": {"Image": {"sprite": {"asset": ICONS + "/" + icon}}},
                                   "Main/Title": {"Text": {"text": title}}}})
    return {"name": "GO_UpgradeButton", "layer": "UI",
            "rect": rect((.5, 0), (.5, 0), (.5, 0), (0, 96), (900, UPGRADE_H)), "children": kids}


def main():
    os.makedirs(os.path.join(ROOT, "Bars"), exist_ok=True)
    for name, fn in ICON_SET.items():
        write_png(os.path.join(ROOT, "Bars", name + ".png"), 128, 128, render(128, 128, fn()))
    write_png(os.path.join(ROOT, "Bars", "UpgradeBase.png"), UPGRADE_W, UPGRADE_H,
              render(UPGRADE_W, UPGRADE_H, button_bg("#2B4C9B", "#172A66", "#0A1640"), ss=2))
    write_png(os.path.join(ROOT, "Bars", "UpgradeAd.png"), UPGRADE_W, UPGRADE_H,
              render(UPGRADE_W, UPGRADE_H, button_bg("#FB923C", "#EA580C", "#7C2D12"), ss=2))
    outputs = {"TopView": top_view(), "MiddleView": middle_view(), "UpgradeButton": upgrade_button(),
               "UpgradeButtonGroup": upgrade_group()}
    for name, tree in outputs.items():
        with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
