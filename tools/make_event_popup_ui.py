#!/usr/bin/env python3
"""Writes the season-event popups' templates and the material of their greyed start button:

    resources/SeasonEvent/UI/SnackEventView.json          the Snack popup
    resources/SeasonEvent/UI/SnackEventQuestView.json     its quest row
    resources/SeasonEvent/UI/ChristmasEventView.json      the Christmas popup
    resources/SeasonEvent/UI/ChristmasEventQuestView.json its quest row
    resources/SeasonEvent/UI/Grayscale.mat

    python3 tools/make_event_popup_ui.py        # from the repository root

Standard library only; every output is rewritten. The canvas is portrait 1080 x 1920. The window
is laid out in its own units (600 wide) and drawn 1.6 times larger, so the code's defaults fit it
as they are: the start button at (117, 56) beside the ad button or (0, 56) alone, a gauge of 14 to
256 by 30 units. Pictures are drawn from rounded rectangles, plus icons the lobby already ships.
"""
import os

import ui_json
from ui_json import STRETCH, button, image, left, rect, ref, top, write_json
from ui_json import centre as at, inset_even as inset

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(REPO, "resources", "SeasonEvent", "UI")
FOLDER = "SeasonEvent/UI"

WIN_W, WIN_H, WIN_SCALE = 600, 930, 1.6
ROW_W, ROW_H, ROW_GAP, ROWS = 560, 92, 10, 5
BTN_W, BTN_H = 210, 88

EVENTS = {
    "Snack": {
        "ns": "Ashgrove::SeasonEvent::SnackEvent::",
        "view": "Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventView",
        "row": "Ashgrove::SeasonEvent::SnackEvent::SnackEventQuestView",
        "title": "SNACK PARTY",
        "message": "Collect sweets in event matches to win exclusive skins!",
        "thumbs": ("Snack_Donut_Pink", "Snack_CupCake_Blue"),
        "frame": "#5B2A6EFF", "body": "#FFF5EBFF", "header": "#E0457BFF", "header_hi": "#FF7AA8FF",
        "ink": "#4A2A55FF", "soft_ink": "#8A6A93FF", "row_bg": "#FFFFFFFF", "row_rim": "#F1D3E2FF",
        "track": "#4A2A55FF", "fill": "#FF6B9EFF", "pill": "#4A2A55FF",
        "start_anim": True,
    },
    "Christmas": {
        "ns": "Ashgrove::SeasonEvent::ChristmasEvent::UI::",
        "view": "Ashgrove::SeasonEvent::ChristmasEvent::UI::ChristmasEventView",
        "row": "Ashgrove::SeasonEvent::ChristmasEvent::UI::ChristmasEventQuestView",
        "title": "CHRISTMAS",
        "message": "Collect Christmas treasures in event matches to win exclusive skins!",
        "thumbs": ("Christmas_Bells", "Christmas_Cane"),
        "frame": "#0F3B2EFF", "body": "#F3FAF5FF", "header": "#C62828FF", "header_hi": "#E5534BFF",
        "ink": "#163A32FF", "soft_ink": "#557A6DFF", "row_bg": "#FFFFFFFF", "row_rim": "#CFE5D8FF",
        "track": "#163A32FF", "fill": "#34B56AFF", "pill": "#163A32FF",
        "start_anim": False,
    },
}

DIRECTOR = "Korvane::UI::Popup::ShowHideDirector"
POSE = "Ashgrove::WorldRanking::UI::StatePose"
GREEN, GREEN_RIM = "#43C463FF", "#23813AFF"
ORANGE, ORANGE_RIM = "#FF9F1CFF", "#C4670AFF"
GREY, GREY_RIM = "#B8BCC6FF", "#8A8F9BFF"
GOLD = "#FFC93CFF"
FULL = "#F29D12FF"  # the full gauge: deep enough for its white "x/y"

# ----------------------------------------------------------------------------- helpers


# Everything in these popups sits on the UI layer.
def node(name, r, comps=None, children=None, active=True, scale=None):
    return ui_json.node(name, r, comps, children, active, layer="UI", scale=scale)


# The rows' small captions may shrink further than elsewhere.
def text(t, size, color="#FFFFFFFF", align="MiddleCenter", bold=True, auto=True, minsize=12, wrap=False):
    return ui_json.text(t, size, color, align, bold, auto, minsize, wrap)


def curve(*keys):
    return {"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b} for t, v, a, b in keys]}


# Pops in from 60 % with a small overshoot; shrinks to 85 % while it fades out.
SHOW_CURVE = curve((0, .6, 0, 1.6), (.7, 1.05, 0, 0), (1, 1, 0, 0))
HIDE_CURVE = curve((0, 0, 0, .15), (1, .15, .15, 0))
REVEAL_CURVE = curve((0, .3, 0, 2.2), (.65, 1.1, 0, 0), (1, 1, 0, 0))


def director(groups, transforms, duration, show=SHOW_CURVE, hide=HIDE_CURVE):
    return {"type": DIRECTOR, "fields": {
        "_canvasGroupList": [ref(p, "CanvasGroup") for p in groups],
        "_transforms": [ref(p, "Transform") for p in transforms],
        "_duration": duration, "_curveForShow": show, "_curveForHide": hide}}


def bevel(name, r, color, rim, radius, comps=(), children=(), active=True, raycast=False):
    """A raised rounded button face: a darker rim below, the face, and a soft gloss on top."""
    return node(name, r, [image(rim, radius=radius, raycast=raycast)] + list(comps), [
        node("Face", rect((0, 0), (1, 1), (.5, .5), (0, 3), (0, -6)), [image(color, radius=radius - 2)]),
        node("Gloss", rect((0, .62), (1, 1), (.5, .5), (0, -5), (-20, -8)), [image("#FFFFFF2A", radius=radius - 8)]),
    ] + list(children), active=active)


# ----------------------------------------------------------------------------- quest row


def quest_row(event, cfg):
    base = "CLS_NotRewarded"
    track_x, track_w, track_h = 96, 264, 38
    not_rewarded = node("CLS_NotRewarded", STRETCH, [], [
        node("BG", STRETCH, [image(cfg["row_rim"], radius=22)]),
        node("Inner", inset(3), [image(cfg["row_bg"], radius=20)]),
        node("IconBG", left((12, 0), (72, 72)), [image(cfg["body"], radius=36)]),
        node("IMG_QuestIcon", left((16, 0), (64, 64)), [image(preserve=True)]),
        node("TMP_CurrencyName", left((track_x + 2, 20), (track_w, 30)),
             [text("Quest", 22, cfg["ink"], "MiddleLeft")]),
        node("Track", left((track_x, -14), (track_w, track_h)), [image(cfg["track"], radius=19)], [
            node("RTF_Gauge", rect((0, .5), (0, .5), (0, .5), (4, 0), (14, 30)), [image(cfg["fill"], radius=15)],
                 [node("Shine", rect((0, .5), (1, 1), (.5, .5), (0, -3), (-10, -4)),
                       [image("#FFFFFF40", radius=6)])]),
            node("GO_FullGauge", rect((0, .5), (0, .5), (0, .5), (4, 0), (256, 30)), [image(FULL, radius=15)],
                 [node("Shine", rect((0, .5), (1, 1), (.5, .5), (0, -3), (-10, -4)),
                       [image("#FFFFFF55", radius=6)])], active=False),
            node("TMP_Gauge", STRETCH, [text("0/0", 22, "#FFFFFFFF")]),
        ]),
        node("RewardFrame", left((372, 0), (64, 64)), [image(cfg["body"], radius=14)], [
            node("IMG_RewardIcon", inset(4), [image(preserve=True)]),
        ]),
        bevel("BTN_Claim", left((448, 0), (100, 58)), GREEN, GREEN_RIM, 18,
              comps=[button(base + "/BTN_Claim"), {"type": "CanvasGroup"},
                     director([base + "/BTN_Claim"], [base + "/BTN_Claim"], 0.3, show=REVEAL_CURVE)],
              children=[node("TMP_Claim", STRETCH, [text("CLAIM", 22)])], active=False, raycast=True),
        bevel("GO_ClaimDisabled", left((448, 0), (100, 58)), GREY, GREY_RIM, 18,
              children=[node("Label", STRETCH, [text("CLAIM", 22, "#FFFFFFC8")])]),
        # Development builds only: +100 of the quest's collectible.
        node("BTN_Cheat", rect((0, 1), (0, 1), (0, 1), (4, -2), (60, 26)),
             [image("#E63946E0", radius=10, raycast=True), button(base + "/BTN_Cheat")],
             [node("Label", STRETCH, [text("+100", 16)])], active=False),
    ])
    rewarded = node("CLS_Rewarded", STRETCH, [{"type": "CanvasGroup"},
                                              director(["CLS_Rewarded"], ["CLS_Rewarded"], 0.35, show=REVEAL_CURVE)], [
        node("BG", STRETCH, [image("#E9B824FF", radius=22)]),
        node("Inner", inset(3), [image("#FFF3C4FF", radius=20)]),
        node("RewardFrame", left((12, 0), (72, 72)), [image("#FFFFFFFF", radius=16)], [
            node("IMG_RewardIcon", inset(4), [image(preserve=True)]),
        ]),
        node("TMP_Completed", left((100, 0), (330, 50)), [text("COMPLETED!", 30, "#9A6A00FF", "MiddleLeft")]),
        node("Check", left((470, 0), (64, 64)), [image(GREEN, radius=32)], [
            node("Icon", inset(8), [image(sprite="Skin/UI/Check", preserve=True)]),
        ]),
    ], active=False)
    fields = {
        "CLS_NotRewarded": {"GO_Self": ref("CLS_NotRewarded"), "RTF_Self": ref("CLS_NotRewarded", "Transform")},
        "CLS_Rewarded": {"GO_Self": ref("CLS_Rewarded"), "RTF_Self": ref("CLS_Rewarded", "Transform")},
        "_gaugeMinWidth": 14, "_gaugeMaxWidth": 256, "_gaugeHeight": 30,
        "_rewardedShowHideDirector": ref("CLS_Rewarded", DIRECTOR),
        "_claimShowHideBtnDirector": ref("CLS_NotRewarded/BTN_Claim", DIRECTOR),
    }
    return {"name": event + "EventQuestView", "layer": "UI", "rect": top((0, 0), (ROW_W, ROW_H)),
            "components": [{"type": cfg["row"], "fields": fields}],
            "children": [not_rewarded, rewarded]}


# ----------------------------------------------------------------------------- popup


def price_tag(cfg):
    return node("IMG_BtnStartPriceBg", at((0, -18), (104, 34)), [image("#00000055", radius=17)], [
        node("IMG_CostIcon", left((6, 0), (30, 30)), [image(sprite="UI/Bars/Apple", preserve=True)]),
        node("TMP_BtnStartPrice", rect((0, 0), (1, 1), (.5, .5), (16, 0), (-40, 0)), [text("5", 24)]),
    ])


def footer(cfg, path):
    start = bevel("BTN_Start", rect((.5, 0), (.5, 0), (.5, .5), (117, 56), (BTN_W, BTN_H)), GREEN, GREEN_RIM, 26,
                  comps=[button(path + "/BTN_Start")], raycast=True, children=[
                      node("TMP_BtnStartCaption", at((0, 18), (180, 40)), [text("PLAY", 34)]),
                      price_tag(cfg)])
    start["components"] += [
        # Snack breathes while the button can be pressed; Christmas only bounces in its first-open mode.
        {"type": "Animator", "enabled": cfg["start_anim"], "fields": {
            "states": [{"name": "Idle", "length": 1.4, "loop": True},
                       {"name": "Bounce", "length": 0.7, "loop": True}],
            "defaultState": "Idle"}},
        {"type": POSE, "fields": {"_animator": ref(path + "/BTN_Start", "Animator"), "_poses": [
            {"state": "Idle", "pulse": 0.03 if cfg["start_anim"] else 0.0},
            {"state": "Bounce", "pulse": 0.08}]}},
    ]
    ads = bevel("BTN_Ads", rect((.5, 0), (.5, 0), (.5, .5), (-117, 56), (BTN_W, BTN_H)), ORANGE, ORANGE_RIM, 26,
                comps=[button(path + "/BTN_Ads")], raycast=True, children=[
                    node("Video", at((-58, 18), (40, 40)), [image(sprite="UI/Bars/Video", preserve=True)]),
                    node("Caption", at((20, 18), (110, 40)), [text("FREE", 32)]),
                    node("Reward", at((0, -18), (104, 34)), [image("#00000040", radius=17)], [
                        node("IMG_BtnAdsRewardIcon", left((6, 0), (30, 30)), [image(preserve=True)]),
                        node("TMP_BtnAdsRewardAmount", rect((0, 0), (1, 1), (.5, .5), (16, 0), (-40, 0)),
                             [text("+0", 24)]),
                    ])])
    ads_off = bevel("GO_AdsDisabled", rect((.5, 0), (.5, 0), (.5, .5), (-117, 56), (BTN_W, BTN_H)), GREY, GREY_RIM, 26,
                    children=[
                        node("Video", at((-74, 0), (36, 36)), [image("#FFFFFFA0", sprite="UI/Bars/Video", preserve=True)]),
                        node("TMP_AdsLeftTime", at((18, 0), (140, 70)),
                             [text("Free in:\n00:00:00", 24, "#FFFFFFFF", auto=True, minsize=14)]),
                    ], active=False)
    return node("Footer", rect((0, 0), (1, 0), (.5, 0), (0, 14), (0, 120)), [], [ads, ads_off, start])


def popup(event, cfg):
    win = "Pop/Window"
    foot = win + "/Footer"
    box_h = ROWS * ROW_H + (ROWS - 1) * ROW_GAP
    thumbs = "SeasonEvent/Currency/Thumb/"
    header = node("Header", top((0, 0), (WIN_W, 176)), [image(cfg["header"], radius=40)], [
        node("Band", rect((0, 0), (1, .5), (.5, .5), (0, 0), (0, 0)), [image(cfg["header"])]),
        node("Glow", rect((0, .78), (1, 1), (.5, .5), (0, -5), (-28, -8)), [image(cfg["header_hi"][:7] + "70", radius=16)]),
        node("ThumbL", at((-236, -6), (84, 84)), [image(sprite=thumbs + cfg["thumbs"][0], preserve=True)]),
        node("ThumbR", at((236, -6), (84, 84)), [image(sprite=thumbs + cfg["thumbs"][1], preserve=True)]),
        node("TMP_SeasonEvent", top((0, -22), (360, 34)), [text("SEASON EVENT", 24, "#FFFFFFC0")]),
        node("TMP_Title", top((0, -56), (380, 78)), [text(cfg["title"], 58, minsize=30)]),
    ])
    left_time = node("LeftTime", top((0, -150), (250, 52)), [image(cfg["pill"], radius=26)], [
        node("Clock", left((8, 0), (40, 40)), [image(sprite="UI/Bars/Clock", preserve=True)]),
        node("TMP_LeftTime", rect((0, 0), (1, 1), (.5, .5), (22, 0), (-64, 0)), [text("", 28, GOLD)]),
    ])
    close = node("BTN_Close", rect((1, 1), (1, 1), (.5, .5), (-18, -18), (68, 68)),
                 [image("#FFFFFFFF", radius=34, raycast=True), button(win + "/BTN_Close")], [
                     node("Face", inset(5), [image("#E63946FF", radius=29)]),
                     node("Icon", inset(16), [image(sprite="Skin/UI/Close", preserve=True)])])
    window = node("Window", at((0, -10), (WIN_W, WIN_H)), [], [
        node("Frame", STRETCH, [image(cfg["frame"], radius=44, raycast=True)]),
        node("Body", inset(7), [image(cfg["body"], radius=38)]),
        header,
        left_time,
        node("TMP_Message", top((0, -212), (540, 58)),
             [text(cfg["message"], 22, cfg["soft_ink"], bold=False, wrap=True, minsize=14)]),
        node("RTF_QuestBox", top((0, -280), (ROW_W, box_h)), [
            {"type": "VerticalLayoutGroup", "fields": {"spacing": ROW_GAP, "childAlignment": "UpperCenter",
                                                       "childForceExpandWidth": False,
                                                       "childForceExpandHeight": False}}]),
        footer(cfg, foot),
        close,
    ], scale=[WIN_SCALE, WIN_SCALE, 1])
    fields = {
        "_prefab_questView": {"asset": FOLDER + "/" + event + "EventQuestView"},
        "_showHideDirector": ref(".", DIRECTOR),
        "_startBtnAni": ref(foot + "/BTN_Start", "Animator"),
        "_posStartBtnWithAds": [117, 56],
        "_posStartBtnWithoutAds": [0, 56],
        "_grayscale": {"asset": FOLDER + "/Grayscale"},
    }
    return {
        "name": event + "EventView", "layer": "UI",
        "rect": rect((0, 0), (0, 0), (.5, .5), (540, 960), (1080, 1920)),
        "components": [
            ui_json.canvas(20, override=True),
            ui_json.scaler(1080, 1920),
            {"type": "GraphicRaycaster"},
            {"type": "CanvasGroup"},
            director(["."], ["Pop"], 0.25),
            {"type": cfg["view"], "fields": fields},
        ],
        "children": [
            node("IMG_Dimd", STRETCH, [image("#0B0612C8", raycast=True)]),
            node("Pop", STRETCH, [], [window]),
        ],
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for event, cfg in EVENTS.items():
        write_json(os.path.join(OUT, event + "EventView.json"), popup(event, cfg))
        write_json(os.path.join(OUT, event + "EventQuestView.json"), quest_row(event, cfg))
    # The renderer greys what carries this material; the popup also sets the grey flag.
    write_json(os.path.join(OUT, "Grayscale.mat"), {"shader": "UI/Grayscale", "color": "#FFFFFFFF"})


if __name__ == "__main__":
    main()
