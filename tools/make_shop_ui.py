#!/usr/bin/env python3
"""Writes the event shop's templates (resources/Shop/SnackShopView.json, ChristmasShopView.json,
the ads-for-apples tile CurrencyProductItemView.json, the grey material Grayscale.mat), its
pictures (resources/Shop/*.png) and the Snack introduction popup
(resources/UI/SnackEventOnboardingPopup.json).

    python3 tools/make_shop_ui.py      # from the repository root

Standard library only; the drawing helpers are tools/ui_pictures.py, the template pieces
tools/ui_json.py. Every output is rewritten. Layout: portrait 900 x 1600.
"""
import math
import os

import ui_json
from ui_json import STRETCH as FULL, bottom, button, centre, image, inset, obj, rect, ref, top
from ui_json import caption as text
from ui_pictures import circle, close_icon, hexc, poly, render, star, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..")
RES = os.path.join(REPO, "resources")
PICS = "Shop"
SHOP = "Ashgrove::Shop::UI::"
ONBOARDING = "Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventOnboardingPopup"
DIRECTOR = "Korvane::UI::Popup::ShowHideDirector"

TILE_W, TILE_H = 300, 400

# ----------------------------------------------------------------------------- pictures


def burst():
    # Soft rays behind a hero picture.
    def rays(x, y):
        dx, dy = x - .5, y - .5
        r = math.hypot(dx, dy)
        if r > .5:
            return False
        return math.cos(math.atan2(dy, dx) * 12) > 0.35
    return [(circle(.5, .5, .5), (255, 255, 255, 40)), (rays, (255, 255, 255, 70)),
            (circle(.5, .5, .3), (255, 255, 255, 60))]


def sparkle():
    return [(star(.5, .5, .14, .5, n=4), (255, 255, 255, 255))]


def apple_pile():
    # Three apples with leaves: the tile's product picture.
    layers = []
    for cx, cy, r in ((.3, .62, .22), (.7, .62, .22), (.5, .42, .25)):
        layers += [(circle(cx, cy, r), hexc("#B91C1C")), (circle(cx - r * .08, cy + r * .05, r * .9), hexc("#EF4444")),
                   (circle(cx - r * .35, cy - r * .3, r * .22), (255, 255, 255, 90)),
                   (poly([(cx, cy - r * .9), (cx + r * .05, cy - r * 1.25), (cx + r * .14, cy - r * 1.2),
                          (cx + r * .08, cy - r * .85)]), hexc("#7C2D12")),
                   (poly([(cx + r * .08, cy - r * 1.05), (cx + r * .55, cy - r * 1.3), (cx + r * .45, cy - r * .95)]),
                    hexc("#16A34A"))]
    return layers


PICTURES = {
    "Close": (64, 64, close_icon, 3),
    "Burst": (256, 256, burst, 2),
    "Sparkle": (48, 48, sparkle, 3),
    "ApplePile": (160, 160, apple_pile, 3),
}

# ----------------------------------------------------------------------------- templates


def close_button(path, pos, anchor_top=True):
    r = rect((1, 1), (1, 1), (.5, .5), pos, (92, 92)) if anchor_top else centre(pos, (92, 92))
    return obj("BTN_Close", r, [image("#E63946FF", radius=46, raycast=True), button(path)], [
        obj("Rim", inset(6, 6, 6, 6), [image("#FFFFFF2A", radius=40)]),
        obj("Icon", centre((0, 0), (52, 52)), [image(sprite=PICS + "/Close")])])


# -- the ads-for-apples tile


def tile():
    return {
        "name": "CurrencyProductItemView", "layer": "UI",
        "rect": centre((0, 0), (TILE_W, TILE_H)),
        "components": [
            image("#FFF7EDFF", radius=36),
            {"type": SHOP + "CurrencyProductItemView", "fields": {
                "_withAdsProduct": True,
                "_grayscale": {"asset": PICS + "/Grayscale"},
                "_buyWithAdsBtnImages": [ref("BTN_TryBuyWithAds", "Image"), ref("BTN_TryBuyWithAds/Video", "Image")]}},
        ],
        "children": [
            obj("Glow", top((0, -10), (200, 200)), [image(sprite=PICS + "/Burst")]),
            obj("IMG_Icon", top((0, -28), (160, 160)), [image(sprite=PICS + "/ApplePile", preserve=True)]),
            obj("TMP_Name", top((0, -194), (260, 50)), [text("Apple x10", 36, color="#7C2D12FF", auto=20)]),
            obj("BTN_TryBuy", bottom((0, 60), (240, 84)), [image("#2563EBFF", radius=30, raycast=True),
                                                          button("BTN_TryBuy")], [
                obj("TMP_Price", FULL, [text("-", 36)])], active=False),
            obj("BTN_TryBuyWithAds", bottom((0, 60), (240, 84)), [image("#22C55EFF", radius=30, raycast=True),
                                                                 button("BTN_TryBuyWithAds")], [
                obj("Video", rect((0, .5), (0, .5), (0, .5), (22, 0), (64, 48)),
                    [image(sprite="UI/Bars/Video", preserve=True)]),
                obj("Label", rect((0, 0), (1, 1), (.5, .5), (34, 0), (-90, 0)), [text("FREE", 38, auto=20)])]),
            obj("TMP_AdsCount", bottom((0, 14), (240, 40)), [text("3/3", 30, color="#9A3412FF")]),
        ],
    }


# -- the shop popups

THEMES = {
    # name: title, panel top, panel bottom, header, accent, event icon
    "Snack": ("SNACK SHOP", "#FF9EC7", "#F472B6", "#DB2777", "#FFF1F7", "UI/Bars/Snack"),
    "Christmas": ("CHRISTMAS SHOP", "#34D399", "#059669", "#B91C1C", "#ECFDF5", "UI/Bars/Christmas"),
}

PANEL_W, PANEL_H = 800, 1180
CONTENT_H = 1080  # a little taller than the viewport: the apples section sits at the lower end


def shop_view(event):
    title, top_c, bottom_c, header_c, accent, icon = THEMES[event]
    base = "Panel"
    sv = base + "/SR_Contents"
    content = sv + "/Viewport/Content"
    group = content + "/AppleGroup"
    info = obj("Info", top((0, -20), (700, 510)), [image(accent + "FF", radius=40)], [
        obj("Burst", top((0, -10), (360, 360)), [image(sprite=PICS + "/Burst")]),
        obj("Icon", top((0, -60), (240, 240)), [image(sprite=icon, preserve=True)]),
        obj("Sparkle1", top((-170, -70), (48, 48)), [image("#FFFFFFE0", sprite=PICS + "/Sparkle")]),
        obj("Sparkle2", top((180, -250), (36, 36)), [image("#FFFFFFC0", sprite=PICS + "/Sparkle")]),
        obj("Headline", top((0, -330), (640, 60)), [text("Apples open the event matches", 38, color="#3F1D2BFF",
                                                         auto=22)]),
        obj("Body", top((0, -395), (620, 100)),
            [text("Watch a short video to get free apples.\nNew videos every day at midnight.", 30,
                  color="#6B4257FF", bold=False, auto=18, wrap=True)]),
    ])
    apples = obj("AppleGroup", bottom((0, 20), (700, 500)), [
        image(accent + "FF", radius=40),
        {"type": SHOP + "AppleGroupView", "fields": {
            "TMP_AppleGroupName": ref(group + "/TMP_AppleGroupName", "Text"),
            "_itemViewList": [ref(group + "/AdsAppleTile", SHOP + "CurrencyProductItemView")]}}], [
        obj("Ribbon", top((0, -18), (420, 64)), [image(header_c + "FF", radius=32)]),
        obj("Apple", top((-176, -14), (72, 72)), [image(sprite="UI/Bars/Apple", preserve=True)]),
        obj("TMP_AppleGroupName", top((14, -18), (300, 64)), [text("APPLES", 38, auto=22)]),
        # The tile keeps its own centre pivot: its children are placed against it.
        {"instance": PICS + "/CurrencyProductItemView", "name": "AdsAppleTile",
         "rect": rect((.5, 0), (.5, 0), (.5, .5), (0, 24 + TILE_H // 2), (TILE_W, TILE_H))},
    ])
    return {
        "name": event + "ShopView", "layer": "UI",
        "rect": rect((0, 0), (0, 0), (.5, .5), (450, 800), (900, 1600)),
        "components": [
            ui_json.canvas(12, override=True),
            ui_json.scaler(),
            {"type": "GraphicRaycaster"},
            {"type": "CanvasGroup"},
            {"type": DIRECTOR, "fields": {"_canvasGroupList": [ref(".", "CanvasGroup")],
                                          "_transforms": [ref(base, "Transform")], "_duration": 0.25}},
            {"type": SHOP + event + "ShopView", "fields": {
                "BTN_Close": ref(base + "/BTN_Close", "Button"),
                "SR_Contents": ref(sv, "ScrollRect"),
                "_showHideDirector": ref(".", DIRECTOR),
                "_eventCurrencyScrollNormalPos": 0.0,
                "_appleGroupView": ref(group, SHOP + "AppleGroupView")}},
        ],
        "children": [
            obj("Dim", FULL, [image("#070B1AC8", raycast=True)]),
            obj(base, centre((0, -20), (PANEL_W, PANEL_H)), [image(raycast=True, radius=56)], [
                obj("Fill", inset(8, 8, 8, 8), [image(radius=50)], [
                    obj("Gradient", FULL, [image(top_c + "FF", radius=50)]),
                    obj("Lower", rect((0, 0), (1, .5), (.5, 0), (0, 0), (0, 0)), [image(bottom_c + "FF", radius=50)]),
                ]),
                obj("Header", top((0, 60), (560, 130)), [image(header_c + "FF", radius=50)], [
                    obj("Shine", top((0, -10), (520, 44)), [image("#FFFFFF30", radius=22)]),
                    obj("Title", FULL, [text(title, 54, auto=28)])]),
                obj("SR_Contents", inset(30, 30, 110, 30), [
                    {"type": "ScrollRect", "fields": {
                        "content": ref(content, "Transform"), "viewport": ref(sv + "/Viewport", "Transform"),
                        "horizontal": False, "vertical": True, "movementType": "Elastic"}}], [
                    obj("Viewport", FULL, [{"type": "RectMask2D"}], [
                        obj("Content", top((0, 0), (740, CONTENT_H)), (), [info, apples])])]),
                close_button(base + "/BTN_Close", (-40, -20)),
            ]),
        ],
    }


# -- the Snack introduction


def onboarding():
    card = "Card"
    start = card + "/BTN_Start"
    return {
        "name": "SnackEventOnboardingPopup", "layer": "UI",
        "rect": FULL,
        "components": [
            {"type": "CanvasGroup"},
            {"type": DIRECTOR, "fields": {"_canvasGroupList": [ref(".", "CanvasGroup")],
                                          "_transforms": [ref(card, "Transform")], "_duration": 0.3}},
            {"type": ONBOARDING, "fields": {
                "_showHideDirector": ref(".", DIRECTOR),
                "_bg": ref("Dim", "Image"),
                "_closeTime": 1.0,
                # World units of this canvas are screen pixels: the curve rises visibly.
                "_closeBezierOffset": 320.0}},
        ],
        "children": [
            obj("Dim", FULL, [image("#070B1AC8", raycast=True)]),
            obj(card, centre((0, 0), (720, 980)), [image("#FFFFFFFF", radius=60, raycast=True)], [
                obj("Fill", inset(8, 8, 8, 8), [image("#FFB3D4FF", radius=54)], [
                    obj("Lower", rect((0, 0), (1, .55), (.5, 0), (0, 0), (0, 0)), [image("#F472B6FF", radius=54)])]),
                obj("Ribbon", top((0, 56), (560, 132)), [image("#DB2777FF", radius=50)], [
                    obj("Shine", top((0, -10), (520, 44)), [image("#FFFFFF30", radius=22)]),
                    obj("Title", FULL, [text("SNACK PARTY", 58, auto=30)])]),
                obj("Subtitle", top((0, -96), (620, 50)), [text("A new event has started!", 34, color="#831843FF",
                                                                 auto=20)]),
                obj("Burst", top((0, -140), (400, 400)), [image(sprite=PICS + "/Burst")]),
                obj("Hero", top((0, -190), (290, 290)), [image(sprite="UI/Bars/Snack", preserve=True)]),
                obj("Sparkle1", top((-190, -200), (54, 54)), [image("#FFFFFFE8", sprite=PICS + "/Sparkle")]),
                obj("Sparkle2", top((200, -420), (40, 40)), [image("#FFFFFFC8", sprite=PICS + "/Sparkle")]),
                obj("DatePill", top((0, -520), (420, 76)), [image("#831843E6", radius=38)], [
                    obj("Clock", rect((0, .5), (0, .5), (0, .5), (22, 0), (48, 48)),
                        [image(sprite="UI/Bars/Clock", preserve=True)]),
                    obj("TMP_EventDate", rect((0, 0), (1, 1), (.5, .5), (24, 0), (-80, 0)),
                        [text("12.20 ~ 01.20", 40, color="#FFE066FF", auto=22)])]),
                obj("Body", top((0, -616), (620, 110)),
                    [text("Collect snacks in special matches\nand win exclusive rewards!", 32, color="#FFFFFFFF",
                          bold=False, auto=18, wrap=True)]),
                obj("BTN_Start", bottom((0, 56), (460, 130)), [image("#22C55EFF", radius=50, raycast=True),
                                                              button(start)], [
                    obj("TMP_BtnStartCaption", rect((0, 0), (1, 1), (.5, .5), (-84, 4), (-220, 0)),
                        [text("PLAY NOW", 44, auto=24)]),
                    obj("IMG_BtnStartPriceBg", rect((1, .5), (1, .5), (1, .5), (-18, 4), (150, 76)),
                        [image("#14532DB0", radius=38)], [
                        obj("Apple", rect((0, .5), (0, .5), (0, .5), (8, 0), (56, 56)),
                            [image(sprite="UI/Bars/Apple", preserve=True)]),
                        obj("Price", rect((0, 0), (1, 1), (.5, .5), (28, 0), (-60, 0)),
                            [text("FREE", 30, color="#FFE066FF", auto=16)])])]),
                close_button(card + "/BTN_Close", (-36, -36)),
            ]),
        ],
    }


def write_json(rel, tree):
    ui_json.write_json(os.path.join(RES, *rel.split("/")), tree)


def main():
    os.makedirs(os.path.join(RES, PICS), exist_ok=True)
    for name, (w, h, fn, ss) in PICTURES.items():
        write_png(os.path.join(RES, PICS, name + ".png"), w, h, render(w, h, fn(), ss=ss))
    with open(os.path.join(RES, PICS, "Grayscale.mat"), "w", encoding="utf-8") as f:
        f.write('{"color": "#FFFFFFFF"}\n')
    write_json(PICS + "/CurrencyProductItemView.json", tile())
    for event in THEMES:
        write_json(PICS + "/" + event + "ShopView.json", shop_view(event))
    write_json("UI/SnackEventOnboardingPopup.json", onboarding())


if __name__ == "__main__":
    main()
