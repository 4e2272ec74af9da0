#!/usr/bin/env python3
"""Writes the skin shop's templates (popup and tile) and its pictures (tabs, lock, check mark,
equipped frame, close icon). Run from the repository root."""
import os
import sys

import ui_pictures as P
from ui_json import STRETCH, button, image, inset, node, rect, text
import ui_json

REPO = os.getcwd()
RES = os.path.join(REPO, "resources")
PICS = "Skin/UI"  # resource folder of the pictures written here


def write_json(rel, tree):
    ui_json.write_json(os.path.join(RES, rel), tree)


# ----------------------------------------------------------------------------- pictures

TAB_W, TAB_H = 268, 92
TILE_W, TILE_H = 256, 330


def rounded_px(w, h, r, inset_px=0.0):
    def inside(x, y):
        X, Y = x * w, y * h
        x0, y0, x1, y1 = inset_px, inset_px, w - inset_px, h - inset_px
        if not (x0 <= X <= x1 and y0 <= Y <= y1):
            return False
        rr = max(r - inset_px, 0.5)
        cx = min(max(X, x0 + rr), x1 - rr)
        cy = min(max(Y, y0 + rr), y1 - rr)
        return (X - cx) ** 2 + (Y - cy) ** 2 <= rr * rr
    return inside


def tab(top, bottom, rim):
    return [(rounded_px(TAB_W, TAB_H, 30), P.hexc(rim)),
            (rounded_px(TAB_W, TAB_H, 30, 4), P.vgrad(top, bottom))]


def equip_frame():
    outer = rounded_px(TILE_W, TILE_H, 28)
    inner = rounded_px(TILE_W, TILE_H, 28, 7)
    return [(lambda x, y: outer(x, y) and not inner(x, y), P.hexc("#4ADE80"))]


def icon_check():
    tick = P.poly([(.24, .5), (.34, .4), (.45, .52), (.68, .28), (.78, .38), (.45, .72)])
    return [(P.circle(.5, .5, .46), P.hexc("#15803D")), (P.circle(.5, .5, .40), P.hexc("#4ADE80")),
            (tick, P.hexc("#FFFFFF"))]


def icon_lock():
    shackle = lambda x, y: P.ring(.5, .4, .16, .25)(x, y) and y <= .46
    legs = lambda x, y: P.rrect(.25, .38, .34, .5, 0)(x, y) or P.rrect(.66, .38, .75, .5, 0)(x, y)
    return [(shackle, P.hexc("#CBD5E1")), (legs, P.hexc("#CBD5E1")),
            (P.rrect(.18, .46, .82, .92, .08), P.hexc("#F1F5F9")),
            (P.circle(.5, .64, .07), P.hexc("#334155")), (P.rrect(.47, .66, .53, .8, .02), P.hexc("#334155"))]


def pictures():
    folder = os.path.join(RES, PICS)
    os.makedirs(folder, exist_ok=True)
    tabs = {"TabCommon": ("#5EE08A", "#22A357", "#14804A"), "TabRare": ("#5EB8FF", "#2474E0", "#1A56B0"),
            "TabEpic": ("#C58BFF", "#8B3FE6", "#6A25B8"), "TabOff": ("#34486B", "#27385A", "#1E2B45")}
    for name, (top, bottom, rim) in tabs.items():
        P.write_png(os.path.join(folder, name + ".png"), TAB_W, TAB_H, P.render(TAB_W, TAB_H, tab(top, bottom, rim), 2))
    P.write_png(os.path.join(folder, "EquipFrame.png"), TILE_W, TILE_H, P.render(TILE_W, TILE_H, equip_frame(), 2))
    for name, layers in {"Check": icon_check(), "Lock": icon_lock(), "Close": P.close_icon()}.items():
        P.write_png(os.path.join(folder, name + ".png"), 96, 96, P.render(96, 96, layers))


# ----------------------------------------------------------------------------- templates

def tile():
    price_icons = [{"asset": "UI/Bars/" + n} for n in ("Coin", "Gem", "Video", "Apple")]
    skin = node("BTN_Skin", STRETCH, [image("#2E4B7AFF", radius=28, raycast=True), button("BTN_Skin")], [
        node("ThumbBG", rect((.5, 1), (.5, 1), (.5, 1), (0, -14), (184, 184)), [image("#3D6199FF", radius=92)]),
        node("IMG_thumbnail", rect((.5, 1), (.5, 1), (.5, 1), (0, -22), (168, 168)),
             [image(preserve=True)]),
        node("Info", rect((0, 0), (1, 0), (.5, 0), (0, 78), (0, 44)), None, [
            node("TMP_Skill", rect((0, .5), (1, .5), (.5, .5), (0, -4), (-16, 40)),
                 [text("", 28, "#FFD23FFF", minsize=14)])]),
        # Under the price panel, which covers it while the skin is for sale.
        node("Owned", rect((.5, 0), (.5, 0), (.5, 0), (0, 14), (224, 60)), [text("OWNED", 28, "#9FB3D9FF")]),
        node("GO_PricePanel", rect((.5, 0), (.5, 0), (.5, 0), (0, 14), (224, 60)),
             [image("#15213AFF", radius=30)], [
                 node("IMG_PriceIcon", rect((0, .5), (0, .5), (0, .5), (10, 0), (46, 46)), [image(preserve=True)]),
                 node("TMP_Price", inset(60, 12, 0, 0), [text("0", 32)])]),
    ])
    check = node("GO_check_line", STRETCH, [image(sprite=PICS + "/EquipFrame")], [
        node("Badge", rect((1, 1), (1, 1), (.5, .5), (-18, -18), (64, 64)), [image(sprite=PICS + "/Check")])],
        active=False)
    lock = node("BTN_Lock", STRETCH, [image("#0B1426C8", radius=28, raycast=True), button("BTN_Lock")], [
        node("Icon", rect((.5, .5), (.5, .5), (.5, .5), (0, 44), (92, 92)), [image(sprite=PICS + "/Lock")])],
        active=False)
    shadow = node("GO_ShadowCountPanel", rect((.5, 0), (.5, 0), (.5, 0), (0, 14), (224, 60)),
                  [image("#FFB703FF", radius=30)], [
                      node("TMP_ShadowCount", inset(8, 8, 0, 0), [text("", 30, "#1B2638FF")])], active=False)
    return {"name": "SkinItemView", "layer": "UI", "rect": rect((0, 1), (0, 1), (0, 1), (0, 0), (TILE_W, TILE_H)),
            "components": [{"type": "Ashgrove::Skin::UI::SkinItemView", "fields": {"_priceIconList": price_icons}}],
            "children": [skin, check, lock, shadow]}


CATEGORIES = [("Common", "COMMON", "#0F3D22FF"), ("Rare", "RARE", "#0B2A5EFF"), ("Epic", "EPIC", "#2E0B5EFF")]


def shop():
    base = "SafeArea"
    tabs = []
    for i, (cat, label, _) in enumerate(CATEGORIES):
        first = i == 0
        name = "BTN_Category" + cat
        tabs.append(node(name, rect((.5, 1), (.5, 1), (.5, 1), ((i - 1) * (TAB_W + 16), -262), (TAB_W, TAB_H)),
                         [image(sprite=PICS + ("/TabCommon" if first else "/TabOff"), raycast=True),
                          button(base + "/" + name)],
                         [node("TMP_" + cat, inset(8, 8, 0, 6),
                               [text(label, 38, CATEGORIES[0][2] if first else "#FFFFFFFF")])]))
    # Three columns of tiles; the scroll view runs from under the tabs to above the gem button.
    contents = []
    for i, (cat, _, _) in enumerate(CATEGORIES):
        contents.append(node("Content_" + cat, rect((0, 1), (1, 1), (.5, 1), (0, 0), (0, 0)), [
            {"type": "GridLayoutGroup", "fields": {
                "padding": {"left": 10, "right": 10, "top": 18, "bottom": 24}, "childAlignment": "UpperCenter",
                "cellSize": [TILE_W, TILE_H], "spacing": [20, 22], "constraint": "FixedColumnCount",
                "constraintCount": 3}},
            {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}], active=i == 0))
    scroll = node("ScrollView", inset(24, 24, 372, 196), [
        image("#22304AF2", radius=30, raycast=True),
        {"type": "ScrollRect", "fields": {
            "content": {"ref": base + "/ScrollView/Viewport/Content_Common", "component": "Transform"},
            "viewport": {"ref": base + "/ScrollView/Viewport", "component": "Transform"},
            "horizontal": False, "vertical": True, "movementType": "Elastic"}}],
        [node("Viewport", inset(8, 8, 8, 8), [{"type": "RectMask2D"}], contents)])
    rv = node("BTN_RVJam", rect((.5, 0), (.5, 0), (.5, 0), (0, 52), (440, 116)),
              [image("#6D28D9F2", radius=40, raycast=True), button(base + "/BTN_RVJam")], [
                  node("Video", rect((0, .5), (0, .5), (0, .5), (26, 0), (78, 58)),
                       [image(sprite="UI/Bars/Video", preserve=True)]),
                  node("Label", inset(112, 96, 0, 0), [text("FREE GEMS", 40)]),
                  node("Gem", rect((1, .5), (1, .5), (1, .5), (-26, 0), (66, 66)),
                       [image(sprite="UI/Bars/Gem", preserve=True)])])
    back = node("BTN_Back", rect((1, 1), (1, 1), (1, 1), (-24, -160), (92, 92)),
                [image("#2B3A55F2", radius=28, raycast=True), button(base + "/BTN_Back")],
                [node("Icon", rect((.5, .5), (.5, .5), (.5, .5), (0, 0), (64, 64)), [image(sprite=PICS + "/Close")])])
    title = node("Title", rect((.5, 1), (.5, 1), (.5, 1), (0, -160), (520, 92)), [text("SKINS", 64, "#FFB703FF")])
    comp = {"type": "Ashgrove::Skin::UI::SkinShopView", "fields": {
        "_scrollRect": {"ref": base + "/ScrollView", "component": "ScrollRect"},
        "_scrollContentsList": [{"ref": base + "/ScrollView/Viewport/Content_" + c, "component": "Transform"}
                                for c, _, _ in CATEGORIES],
        "_categoryCommonFontColor": CATEGORIES[0][2], "_categoryRareFontColor": CATEGORIES[1][2],
        "_categoryEpicFontColor": CATEGORIES[2][2],
        "_categoryCommonSprite": {"asset": PICS + "/TabCommon"}, "_categoryRareSprite": {"asset": PICS + "/TabRare"},
        "_categoryEpicSprite": {"asset": PICS + "/TabEpic"}, "_categoryDeactiveSprite": {"asset": PICS + "/TabOff"}}}
    return {"name": "SkinShopView", "layer": "UI", "rect": rect((0, 0), (0, 0), (.5, .5), (0, 0), (900, 1600)),
            # Above the lobby's bars and below the top bar, whose counters stay in view.
            "components": [ui_json.canvas(11), ui_json.scaler(), {"type": "GraphicRaycaster"}, comp],
            "children": [node("IMG_Dim", STRETCH, [image("#111B2DFF", raycast=True)]),
                         node("SafeArea", STRETCH, [{"type": "SafeArea"}], [title, back] + tabs + [scroll, rv])]}


if __name__ == "__main__":
    if "--no-pictures" not in sys.argv:
        pictures()
    write_json("Skin/UI/SkinShopView.json", shop())
    write_json("Prefab/Skin/SkinItemView.json", tile())
