#!/usr/bin/env python3
"""Sanity check of the packed static sheets and settings assets. Exit code 1 on any problem."""
import datetime, json, pathlib, sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "resources"
STATICS = ROOT / "text" / "statics"
TABLE = {  # sheet: required columns (besides id)
    "StageData": ["boss_level", "boss_level_easy", "boss_skin_id", "field_num"],
    "NameData": ["name"],
    "SkinData": ["ability_type", "ability_value", "grade", "skin_path", "thumbnail_path", "type"],
    "SkinShop": ["category", "order", "price_type", "price_value", "skin_id", "unlock_type"],
    "ShadowReward": ["order", "play_count", "reward_type", "reward_value"],
    "WorldRankingData": ["high_ranker_begin_score_list", "high_ranker_increase_rate_max",
                         "high_ranker_increase_rate_min", "ranker_count", "score_average"],
    "WorldRankingRewardData": ["group", "reward_type", "reward_value", "target_rank"],
    "EventRVRewardData": ["item_id", "max_item_count", "min_item_count", "prob", "seasonevent_type"],
    "SeasonEventCurrencyData": ["model", "name", "thumbnail"],
    "SeasonEventCurrencyRegenData": ["begin", "currency_id", "interval", "max"],
}
EVENT_KEYS = ["event_start_date", "event_end_date", "reward_last_date", "cost_currency_id", "cost_currency_max",
              "cost_currency_price", "cost_currency_regen_interval", "ad_cooltime"] + [
    f"{k.format(n)}" for n in range(1, 6) for k in ("quest{}_currency_id", "quest{}_target_value",
    "quest{}_reward_id", "quest{}_reward_thumb", "ad_quest{}_reward_id", "ad_quest{}_amount")]
KEYED = {
    "RemoteConfig": ["AOA_ENABLE", "BOSS_LEVEL_EASY", "IS_EVT_INTERVAL", "L_B_MAGNET", "L_B_SPEED", "L_B_LEVEL",
                     "EVENT_MAGNET", "EVENT_SPEED", "EVENT_LEVEL", "IS_ON", "IS_START_LV", "IS_INTERVAL",
                     "IS_N_SECSHOW", "IS_RESULT_INTERVAL", "IS_LOBBY_ON", "IS_LOBBY_CNTDN_DELAY", "IS_LOBBY_CNTDN",
                     "S_RV_VALUE", "WR_DATA_ID", "EVENT_POPUP"],
    "ChristmasEventData": EVENT_KEYS, "SnackEventData": EVENT_KEYS,
    "ShopExtensionData": ["apple_ad_product_limit", "apple_ad_product_reset_hour",
                          "apple_ad_product_reset_min", "apple_ad_product_amount"],
}
errors = []
def err(msg): errors.append(msg)

def load(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        err(f"{path.name}: {e}")

versions = load(STATICS / "versions.json") or {}
files = {p.name for p in STATICS.glob("*.json")} - {"versions.json"}
named = {f"{s}_{v}.json" for s, v in versions.items()}
for f in sorted(files - named): err(f"{f}: not named in versions")
for f in sorted(named - files): err(f"{f}: named in versions but missing")
for s in sorted(set(TABLE) | set(KEYED)):
    if s not in versions: err(f"versions: sheet {s} missing")

db = {}
for sheet, version in versions.items():
    rows = load(STATICS / f"{sheet}_{version}.json")
    if not isinstance(rows, list) or len(rows) < 2:
        err(f"{sheet}: not an array with a header and a row"); continue
    header, body = rows[0], rows[1:]
    index = "id" if sheet in TABLE else "key"
    if index not in header: err(f"{sheet}: header lacks '{index}'")
    seen = {}
    for r in body:
        if not isinstance(r, dict): err(f"{sheet}: non-object row"); continue
        for c in TABLE.get(sheet, ["value"]):
            if c not in r: err(f"{sheet} {r.get(index)}: no '{c}'")
        k = r.get(index)
        if index == "id" and (not isinstance(k, int) or k <= 0): err(f"{sheet}: bad id {k!r}")
        if k in seen: err(f"{sheet}: duplicate {index} {k!r}")
        seen[k] = r
    for k in KEYED.get(sheet, []):
        if k not in seen: err(f"{sheet}: key {k} missing")
    db[sheet] = seen

def val(sheet, key): return db.get(sheet, {}).get(key, {}).get("value", "")
skins, cur = db.get("SkinData", {}), db.get("SeasonEventCurrencyData", {})
if skins and next(iter(skins)) != 101: err("SkinData: first row is not 101")
stages = db.get("StageData", {})
prev = 0
for i, r in stages.items():
    if r["boss_level"] <= prev or r["boss_level_easy"] > r["boss_level"]: err(f"StageData {i}: boss level curve")
    prev = r["boss_level"]
    if r["boss_skin_id"] not in skins or skins[r["boss_skin_id"]]["type"] != 2: err(f"StageData {i}: boss skin")
cats = [r["category"] for r in db.get("SkinShop", {}).values()]
if cats and (cats[0] == 0 or any(c in cats[:i] and cats[i - 1] != c for i, c in enumerate(cats))):
    err("SkinShop: categories do not stand together")
for i, r in db.get("SkinShop", {}).items():
    if r["skin_id"] != i or i not in skins: err(f"SkinShop {i}: id must equal a SkinData skin id")
for i, r in db.get("ShadowReward", {}).items():
    if r["reward_value"] not in skins: err(f"ShadowReward {i}: unknown skin")
groups = {}
for r in db.get("WorldRankingRewardData", {}).values():
    ranks = groups.setdefault(r["group"], set())
    if r["target_rank"] in ranks: err(f"WorldRankingRewardData: duplicate rank in group {r['group']}")
    ranks.add(r["target_rank"])
for i, r in db.get("WorldRankingData", {}).items():
    scores = [int(x) for x in r["high_ranker_begin_score_list"].split(",")]
    if len(scores) != 6 or len(set(scores)) != 6: err(f"WorldRankingData {i}: need six distinct scores")
    if i not in groups: err(f"WorldRankingData {i}: no reward group")
    if any(t >= r["ranker_count"] for t in groups.get(i, ())): err(f"WorldRankingData {i}: reward rank >= RC")
if int(val("RemoteConfig", "WR_DATA_ID") or 0) not in db.get("WorldRankingData", {}): err("WR_DATA_ID: no row")
for r in db.get("EventRVRewardData", {}).values():
    if r["item_id"] not in cur: err(f"EventRVRewardData: unknown currency {r['item_id']}")
for r in db.get("SeasonEventCurrencyRegenData", {}).values():
    if r["currency_id"] not in cur or r["interval"] <= 0: err("SeasonEventCurrencyRegenData: bad row")
for ev in ("ChristmasEventData", "SnackEventData"):
    try:
        d = [datetime.datetime.strptime(val(ev, k), "%Y.%m.%d")
             for k in ("event_start_date", "event_end_date", "reward_last_date")]
        if not d[0] <= d[1] <= d[2]: err(f"{ev}: dates out of order")
    except ValueError:
        err(f"{ev}: a date is not yyyy.MM.dd")
    if int(val(ev, "cost_currency_id") or 0) not in cur: err(f"{ev}: unknown entry currency")
    for n in range(1, 6):
        if int(val(ev, f"quest{n}_currency_id") or 0) not in cur: err(f"{ev}: quest {n} currency")
        if int(val(ev, f"ad_quest{n}_reward_id") or 0) not in cur: err(f"{ev}: ad bonus {n} currency")
        if int(val(ev, f"quest{n}_reward_id") or 0) not in skins: err(f"{ev}: quest {n} reward skin")

for name in ("BuildSetting", "AnalyticsV2Settings"):
    asset = load(ROOT / "Korvane" / f"{name}.json")
    if not isinstance(asset, dict) or not str(asset.get("type", "")).endswith("::" + name) \
            or not isinstance(asset.get("fields"), dict):
        err(f"Korvane/{name}: not a settings asset")

for e in errors: print("error:", e)
print(f"{len(versions)} sheets, {sum(len(v) for v in db.values())} rows, {len(errors)} errors")
sys.exit(1 if errors else 0)
