#!/usr/bin/env python3
"""Writes the world-ranking screen's template (resources/WorldRanking/WorldRankingView.json) and
its pictures (resources/UI/WorldRanking/*.png).

    python3 tools/make_world_ranking_ui.py      # from the repository root

Standard library only; the drawing helpers are tools/ui_pictures.py, the template pieces
tools/ui_json.py. Every output is rewritten. Layout: portrait 900 x 1600; the popup sits below
the top bar (its counters stay visible for the reward fly-ins) and above the middle bar.
"""
import os

import ui_json
from ui_json import STRETCH as FULL, button, centre, image, obj, rect, ref, top, write_json
from ui_json import caption as text
from ui_pictures import circle, close_icon, hexc, hgrad, minus, poly, render, ring, rrect, vgrad, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..")
RES = os.path.join(REPO, "resources")
PICS = "UI/WorldRanking"
VIEW = "Ashgrove::WorldRanking::UI::"

NODE_W, NODE_H = 720, 92
BTN_W, BTN_H = 380, 104

# ----------------------------------------------------------------------------- pictures


def node_bg():
    # White so that the row colour tints it; a lighter rim along the top.
    ry = 0.24
    return [(rrect(0, 0, 1, 1, ry * NODE_H / NODE_W), (255, 255, 255, 255)),
            (minus(rrect(0, 0, 1, 1, ry * NODE_H / NODE_W), rrect(0.004, 0.06, 0.996, 1, ry * NODE_H / NODE_W)),
             (255, 255, 255, 255))]


def player_bg():
    r = 0.24 * NODE_H / NODE_W
    return [(rrect(0, 0, 1, 1, r), hexc("#FFE3B3")),
            (rrect(0.004, 0.04, 0.996, 0.96, r), hgrad("#FF9F1C", "#F25C8A")),
            (rrect(0.01, 0.08, 0.99, 0.45, r), (255, 255, 255, 46))]


def medal(outer, inner, shine):
    ribbon = poly([(.3, .0), (.44, .0), (.56, .36), (.42, .36)])
    ribbon2 = poly([(.7, .0), (.56, .0), (.44, .36), (.58, .36)])
    return [(ribbon, hexc("#E63946")), (ribbon2, hexc("#3A86FF")),
            (circle(.5, .6, .38), hexc(outer)), (circle(.5, .6, .3), hexc(inner)),
            (ring(.5, .6, .3, .33), hexc(shine))]


def button_bg(top, bottom, rim):
    r = 0.5 * BTN_H / BTN_W
    return [(rrect(0, 0.04, 1, 1, r), hexc(rim)), (rrect(0, 0, 1, 0.92, r), vgrad(top, bottom)),
            (rrect(0.03, 0.08, 0.97, 0.42, r * 0.8), (255, 255, 255, 40))]


def dots():
    # Round dots in a tall picture: unit coordinates stretch, so the test is in pixels.
    def dot(cy):
        return lambda x, y: ((x - .5) * 24) ** 2 + ((y - cy) * 72) ** 2 <= 7 ** 2
    return [(dot(cy), (255, 255, 255, 200)) for cy in (.14, .5, .86)]


PICTURES = {
    "RankerBG": (NODE_W // 2, NODE_H // 2, node_bg, 2),
    "RankerPlayerBG": (NODE_W // 2, NODE_H // 2, player_bg, 2),
    "MedalGold": (96, 96, lambda: medal("#B7791F", "#FFC93C", "#FFF3C4"), 3),
    "MedalSilver": (96, 96, lambda: medal("#6B7280", "#CBD5E1", "#F8FAFC"), 3),
    "MedalBronze": (96, 96, lambda: medal("#7C3F16", "#D08A4E", "#F6D2B0"), 3),
    "ClaimBG": (BTN_W // 2, BTN_H // 2, lambda: button_bg("#64748B", "#475569", "#1E293B"), 2),
    "ClaimRewardableBG": (BTN_W // 2, BTN_H // 2, lambda: button_bg("#FBBF24", "#F97316", "#9A3412"), 2),
    "Dots": (24, 72, dots, 3),
    "Close": (64, 64, close_icon, 3),
}

# ----------------------------------------------------------------------------- templates


def animator(states, default):
    return {"type": "Animator", "fields": {"states": states, "defaultState": default}}


def state(name, length, loop=False):
    return {"name": name, "length": length, "loop": loop}


def pose(poses):
    return {"type": VIEW + "StatePose", "fields": {"_animator": ref("."), "_poses": poses}}


def pose_on(animator_path, poses):
    return {"type": VIEW + "StatePose", "fields": {"_animator": ref(animator_path, "Animator"), "_poses": poses}}


def ranker_node():
    # Paths are relative to the node itself: the pool clones it and its references with it.
    base = "SafeArea/Panel/LeaderBoard/Origin"
    fields = {
        "_animator": ref(base, "Animator"),
        "_imgBG": ref(base + "/BG", "Image"),
        "_txtRank": ref(base + "/Rank", "Text"),
        "_imgMedal": ref(base + "/Medal", "Image"),
        "_txtMedal": ref(base + "/Medal/Number", "Text"),
        "_txtName": ref(base + "/Name", "Text"),
        "_txtScore": ref(base + "/Score", "Text"),
        "_sprBG": {"asset": PICS + "/RankerBG"},
        "_sprPlayerBG": {"asset": PICS + "/RankerPlayerBG"},
        "_sprBronze": {"asset": PICS + "/MedalBronze"},
        "_sprSilver": {"asset": PICS + "/MedalSilver"},
        "_sprGold": {"asset": PICS + "/MedalGold"},
    }
    return obj("Origin", centre((0, 0), (NODE_W, NODE_H)), [
        {"type": "CanvasGroup", "fields": {"interactable": False, "blocksRaycasts": False}},
        animator([state("Idle", 0.1), state("Show", 0.3)], "Idle"),
        pose([{"state": "Idle", "alphaFrom": 0, "alphaTo": 0},
              {"state": "Show", "scaleFrom": [0.86, 0.86, 1], "alphaFrom": 0, "alphaTo": 1, "ease": "OutBack"}]),
        {"type": VIEW + "RankerNodeView", "fields": fields},
    ], [
        obj("BG", FULL, [image("#140D5F80", PICS + "/RankerBG")]),
        obj("Rank", centre((-272, 0), (150, 76)), [text("4", 38, auto=20)]),
        obj("Medal", centre((-272, 2), (80, 80)), [image(sprite=PICS + "/MedalGold", preserve=True)], [
            obj("Number", centre((0, -8), (60, 50)), [text("1", 34)])]),
        obj("Name", centre((-20, 0), (320, 70)), [text("Name", 34, "MiddleLeft", auto=20)]),
        obj("Score", centre((250, 0), (190, 70)), [text("0", 34, "MiddleRight", auto=20)]),
    ], active=False)


ROW = 106
FIRST_Y = -36  # top of the leader board to the centre of first place, board-relative


def mark(name, y):
    return obj(name, top((0, y), (NODE_W, NODE_H), (.5, .5)))


def high_layout():
    marks = [mark("Mark_%d" % (6 - i), FIRST_Y - NODE_H // 2 - (5 - i) * ROW) for i in range(6)]
    base = "SafeArea/Panel/LeaderBoard/High"
    return obj("High", FULL, [{"type": VIEW + "HighRankLayout", "fields": {
        "_marks": [ref(base + "/Marks/" + m["name"], "Transform") for m in marks],
        "_origin": ref("SafeArea/Panel/LeaderBoard/Origin", VIEW + "RankerNodeView"),
        "_root": ref(base + "/Nodes", "Transform")}}], [
        obj("Marks", FULL, children=marks), obj("Nodes", FULL)])


def low_layout():
    y1 = FIRST_Y - NODE_H // 2
    tops = [mark("Top_%d" % (3 - i), y1 - (2 - i) * ROW) for i in range(3)]
    dot_y = y1 - 2 * ROW - ROW + 14
    low_first = dot_y - ROW + 14
    lows = [mark("Low_%d" % i, low_first - (2 - i) * ROW) for i in range(3)]
    base = "SafeArea/Panel/LeaderBoard/Low"
    return obj("Low", FULL, [{"type": VIEW + "LowRankLayout", "fields": {
        "_highRankMarks": [ref(base + "/Marks/" + m["name"], "Transform") for m in tops],
        "_lowRankMarks": [ref(base + "/Marks/" + m["name"], "Transform") for m in lows],
        "_goDot": ref(base + "/Dot"),
        "_origin": ref("SafeArea/Panel/LeaderBoard/Origin", VIEW + "RankerNodeView"),
        "_root": ref(base + "/Nodes", "Transform")}}], [
        obj("Marks", FULL, children=tops + lows),
        obj("Dot", top((0, dot_y), (24, 72), (.5, .5)), [image("#FFFFFFB0", PICS + "/Dots")], active=False),
        obj("Nodes", FULL)])


def leader_board():
    return obj("LeaderBoard", top((0, -190), (NODE_W, 6 * ROW + 40)), [
        {"type": VIEW + "LeaderBoardView", "fields": {
            "_lowRankLayout": ref("SafeArea/Panel/LeaderBoard/Low", VIEW + "LowRankLayout"),
            "_highRankLayout": ref("SafeArea/Panel/LeaderBoard/High", VIEW + "HighRankLayout")}}],
        [high_layout(), low_layout(), ranker_node()])


def reward_board():
    base = "SafeArea/Panel/RewardBoard"
    fields = {
        "_canvasGroup": ref(base, "CanvasGroup"),
        "_animator": ref(base, "Animator"),
        "_imgBG": ref(base + "/BG", "Image"),
        "_txtMyGoal": ref(base + "/MyGoal", "Text"),
        "_txtRanking": ref(base + "/Goal/Ranking", "Text"),
        "_btn": ref(base + "/Claim", "Button"),
        "_btnAnimator": ref(base + "/Claim", "Animator"),
        "_imgBtnBG": ref(base + "/Claim", "Image"),
        "_txtReward": ref(base + "/Claim/Label", "Text"),
        "_imgCoin": ref(base + "/Reward/Icon", "Image"),
        "_txtCoin": ref(base + "/Reward/Amount", "Text"),
        "_mark_SpreadHUD": ref(base + "/Reward/Icon", "Transform"),
        "_sprCoin": {"asset": "UI/Bars/Coin"},
        "_sprGem": {"asset": "UI/Bars/Gem"},
        "_sprBtnBG": {"asset": PICS + "/ClaimBG"},
        "_sprBtnRewardableBG": {"asset": PICS + "/ClaimRewardableBG"},
    }
    return obj("RewardBoard", top((0, -970), (760, 370)), [
        {"type": "CanvasGroup", "fields": {"interactable": False, "blocksRaycasts": False}},
        animator([state("Idle", 0.1), state("Show", 0.3)], "Idle"),
        pose([{"state": "Idle", "alphaFrom": 0, "alphaTo": 0},
              {"state": "Show", "scaleFrom": [0.92, 0.92, 1], "alphaFrom": 0, "alphaTo": 1, "ease": "OutBack"}]),
        {"type": VIEW + "RewardBoardView", "fields": fields},
    ], [
        obj("BG", FULL, [image("#1B2A5CFF", radius=36)]),
        obj("MyGoal", top((0, -22), (680, 50)), [text("NEXT RANK REWARD", 30, color="#FFFFFFB0")]),
        obj("Goal", top((-170, -86), (320, 150)), [image("#0F1A40FF", radius=26)], [
            obj("Caption", top((0, -12), (300, 36)), [text("REACH RANK", 24, color="#FFFFFF99")]),
            obj("Ranking", top((0, -52), (300, 86)), [text("-", 60, auto=30)])]),
        obj("Reward", top((170, -86), (320, 150)), [image("#0F1A40FF", radius=26)], [
            obj("Caption", top((0, -12), (300, 36)), [text("REWARD", 24, color="#FFFFFF99")]),
            obj("Icon", top((-78, -95), (74, 74), (.5, .5)), [image(sprite="UI/Bars/Coin", preserve=True)]),
            obj("Amount", top((42, -95), (170, 80), (.5, .5)), [text("-", 52, "MiddleLeft", auto=26)])]),
        obj("Claim", top((0, -256), (BTN_W, BTN_H)), [
            image(sprite=PICS + "/ClaimBG", raycast=True),
            button(base + "/Claim"),
            animator([state("Idle", 1.0, True), state("Rewardable", 0.8, True)], "Idle"),
            pose([{"state": "Rewardable", "pulse": 0.05}])], [
            obj("Label", FULL, [text("CLAIM", 44)])]),
    ])


def view():
    return {
        "name": "WorldRankingView", "layer": "UI",
        "rect": rect((0, 0), (0, 0), (.5, .5), (450, 800), (900, 1600)),
        "components": [
            ui_json.canvas(11, override=True),
            ui_json.scaler(),
            {"type": "GraphicRaycaster"},
            {"type": "CanvasGroup", "fields": {"interactable": False, "blocksRaycasts": False}},
            animator([state("Show", 0.3), state("Hide", 0.2)], "Show"),
            {"type": VIEW + "WorldRankingView", "fields": {
                "_canvasGroup": ref(".", "CanvasGroup"),
                "_leaderBoardView": ref("SafeArea/Panel/LeaderBoard", VIEW + "LeaderBoardView"),
                "_rewardBoardView": ref("SafeArea/Panel/RewardBoard", VIEW + "RewardBoardView"),
                "_animator": ref(".", "Animator"),
                "_btnClose": ref("SafeArea/Panel/BTN_Close", "Button")}},
        ],
        "children": [
            obj("Dim", FULL, [{"type": "CanvasGroup"}, image("#070B1AD0", raycast=True),
                              pose_on(".", [{"state": "Show", "alphaFrom": 0, "alphaTo": 1, "ease": "Linear"},
                                            {"state": "Hide", "alphaFrom": 1, "alphaTo": 0, "ease": "Linear"}])]),
            obj("SafeArea", FULL, [{"type": "SafeArea"}], [
                obj("Panel", top((0, -140), (840, 1380)), [
                    {"type": "CanvasGroup"}, image("#24306EFF", radius=48, raycast=True),
                    pose_on(".", [{"state": "Show", "scaleFrom": [0.86, 0.86, 1], "alphaFrom": 0, "alphaTo": 1,
                                   "ease": "OutBack"},
                                  {"state": "Hide", "scaleTo": [0.92, 0.92, 1], "alphaFrom": 1, "alphaTo": 0,
                                   "ease": "InCubic"}])], [
                    obj("Header", top((0, 0), (840, 150)), [image("#1A2458FF", radius=48)]),
                    obj("Trophy", top((-300, -28), (96, 96)), [image(sprite="UI/Bars/Trophy", preserve=True)]),
                    obj("Title", top((20, -30), (520, 70)), [text("WORLD RANKING", 52, auto=30)]),
                    obj("Subtitle", top((20, -98), (520, 40)),
                        [text("Every point you score counts", 26, color="#FFFFFFA0", bold=False)]),
                    obj("BTN_Close", top((350, -30), (88, 88)), [
                        image("#E63946FF", radius=44, raycast=True),
                        button("SafeArea/Panel/BTN_Close")], [
                        obj("Icon", centre((0, 0), (52, 52)), [image(sprite=PICS + "/Close")])]),
                    leader_board(),
                    reward_board(),
                ]),
            ]),
        ],
    }


def main():
    os.makedirs(os.path.join(RES, *PICS.split("/")), exist_ok=True)
    for name, (w, h, fn, ss) in PICTURES.items():
        write_png(os.path.join(RES, *PICS.split("/"), name + ".png"), w, h, render(w, h, fn(), ss=ss))
    write_json(os.path.join(RES, "WorldRanking", "WorldRankingView.json"), view())


if __name__ == "__main__":
    main()
