/*
 * Draws the HUD parts the modes share, from values pushed in by callers and, for the crown arrow,
 * values pulled from InGameSource. The Refresh methods write straight to texts, colours and active
 * flags and keep no copy of the match state. The arrow runs as a coroutine between StartNavigate
 * and StopNavigate: each frame it reads head and crown, asks NavigationPoint for a place on the
 * HUD's edge and turns the arrow. Unset template parts are skipped.
 */
#include "screens/UI/InGameView.h"

#include "appcore/BuildTools/BuildSetting.h"
#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "gameplay/Helper.h"
#include "screens/UI/PlainText.h"

namespace Ashgrove::UI {

using engine::Vector2;
using engine::Vector3;

// Created on first use and handed out by reference. Reset assigns an empty value into the same
// object, so a reference taken earlier stays valid and sees the change.
InGameSource& InGameSource::Current() {
    static InGameSource source;
    return source;
}

InGameLinks& InGameLinks::Current() {
    static InGameLinks links;
    return links;
}

void InGameView_Base::Rank::Reflect(engine::FieldVisitor& v) {
    v.Field("GO_Self", GO_Self);
    v.Field("RTF_Self", RTF_Self);
    v.Field("IMG_BG", IMG_BG);
    v.Field("TMP_Info", TMP_Info);
    v.Field("TMP_Level", TMP_Level);
}

void InGameView_Base::Buff::Reflect(engine::FieldVisitor& v) {
    v.Field("GO_Self", GO_Self);
    v.Field("RTF_Self", RTF_Self);
    v.Field("TMP_Value", TMP_Value);
}

void InGameView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("LIST_CLS_Rank", LIST_CLS_Rank);
    v.Field("CLS_GoldBuff", CLS_GoldBuff);
    v.Field("CLS_SpeedBuff", CLS_SpeedBuff);
    v.Field("CLS_EXPBuff", CLS_EXPBuff);
    v.Field("GO_Joystick", GO_Joystick);
    v.Field("GO_Buff", GO_Buff);
    v.Field("TMP_AliveCount", TMP_AliveCount);
    v.Field("RTF_StretchRect", RTF_StretchRect);
    v.Field("RTF_TargetAnchor", RTF_TargetAnchor);
    v.Field("RTF_Navigation", RTF_Navigation);
    v.Field("RTF_Arrow", RTF_Arrow);
    v.Field("RTF_Crown", RTF_Crown);
}

void InGameView::Reflect(engine::FieldVisitor& v) {
    InGameView_Base::Reflect(v);
    v.Field("_playerRankBGColor", _playerRankBGColor);
    v.Field("_enemyRankBGColor", _enemyRankBGColor);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
// For component references: switches the whole game object that carries the component.
template <class T>
void SetActive(const engine::Ref<T>& c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
}  // namespace

// Buff badges start hidden and appear with the first positive value given to RefreshBuffValue. The
// alive counter is shown in development builds only.
void InGameView::Show() {
    gameObject()->SetActive(true);
    SetActive(TMP_AliveCount, Korvane::BuildTools::BuildSetting::IS_DEV());
    SetActive(CLS_SpeedBuff.GO_Self, false);
    SetActive(CLS_GoldBuff.GO_Self, false);
    SetActive(CLS_EXPBuff.GO_Self, false);
}

void InGameView::Hide() { gameObject()->SetActive(false); }

// Only speed and gold have a badge here; other ability types are ignored. A value of 15 shows
// "+15%", while zero or less hides the badge.
void InGameView::RefreshBuffValue(EAbilityType type, int value) {
    Buff* badge = nullptr;
    if (type == EAbilityType::Move_Speed) badge = &CLS_SpeedBuff;
    else if (type == EAbilityType::Gold_Amount) badge = &CLS_GoldBuff;
    if (!badge) return;
    if (value <= 0) {
        SetActive(badge->GO_Self, false);
        return;
    }
    SetActive(badge->GO_Self, true);
    SetText(badge->TMP_Value, engine::Format("+{0}%", value));
}

// Fills as many of the first three rows as the template has; rankers must come in rank order,
// since the prefix depends on the index alone.
void InGameView::RefreshRanking(const HudSnake& /*player*/, const std::array<HudSnake, 3>& rankers) {
    static constexpr const char* kPrefix[3] = {"<color=#ffff00ff>1st</color> ", "2nd ", "3rd "};
    for (size_t i = 0; i < 3 && i < LIST_CLS_Rank.size(); ++i) {
        Rank& row = LIST_CLS_Rank[i];
        static std::string info;  // kept: the board is refreshed all match long
        info.assign(kPrefix[i]).append(PlainText(rankers[i].name));
        SetText(row.TMP_Info, info);
        SetText(row.TMP_Level, engine::Format("{0}", rankers[i].level));
    }
    for (size_t i = 0; i < 3 && i < LIST_CLS_Rank.size(); ++i)
        if (LIST_CLS_Rank[i].IMG_BG)
            LIST_CLS_Rank[i].IMG_BG->SetColor(rankers[i].isPlayer ? _playerRankBGColor : _enemyRankBGColor);
}

// Ranks 1 to 3 already appear in the rows above, so the fourth row is hidden for them and shown
// from rank 4. It does nothing while the rows are switched off or when the template has fewer than
// four.
void InGameView::RefreshPlayerRank(const HudSnake& player, int rank) {
    if (!_activeRank || LIST_CLS_Rank.size() < INGAME_RANK_COUNT) return;
    Rank& row = LIST_CLS_Rank[INGAME_RANK_COUNT - 1];
    if (rank < INGAME_RANK_COUNT) {
        SetActive(row.GO_Self, false);
        return;
    }
    SetActive(row.GO_Self, true);
    if (row.IMG_BG) row.IMG_BG->SetColor(_playerRankBGColor);
    SetText(row.TMP_Info, engine::Format("{0}th {1}", rank, PlainText(player.name)));
    SetText(row.TMP_Level, engine::Format("{0}", player.level));
}

void InGameView::SetActive_Rank(bool active) {
    for (Rank& row : LIST_CLS_Rank) SetActive(row.GO_Self, active);
    // Remembered so that a later RefreshPlayerRank cannot switch the fourth row back on.
    _activeRank = active;
}

void InGameView::RefreshAliveSnakeCount(int count) { SetText(TMP_AliveCount, engine::Format("ALIVE : {0}", count)); }

// Scales screen pixels to the stretch rectangle, places the anchor there and reads back its world
// position. On a screen 1000 wide with a rectangle 500 wide, pixel 400 becomes 200. The anchor is
// shared, so each call moves it. Without a camera or either rectangle the input comes back
// unchanged.
Vector3 InGameView::GetScreenPosition(const Vector3& position) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !RTF_StretchRect || !RTF_TargetAnchor) return position;
    const Vector3 sp = cam->WorldToScreenPoint(position);
    const engine::Rect r = RTF_StretchRect->rect();
    const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
    RTF_TargetAnchor->SetAnchoredPosition({sp.x * r.width / sw, sp.y * r.height / sh});
    return RTF_TargetAnchor->position();
}

void InGameView::StartNavigate() {
    if (_navigate) return;
    SetActive(RTF_Navigation, true);
    _navigate = StartCoroutine(Co_Navigate());
}

void InGameView::StopNavigate() {
    if (!_navigate) return;
    StopCoroutine(_navigate);
    // Cleared because StartNavigate and IsNavigating both test this handle; left set, the arrow
    // could not be started again.
    _navigate = {};
    SetActive(RTF_Navigation, false);
}

// Works on the ground plane, x and z. The side edges are tested first, so a crown off to the side
// and ahead goes to a side edge. With the head at the origin, offset 30, w 1000, h 2000 and half
// 50, a crown at x 100, z 50 gives (450, 250).
Vector2 InGameView::NavigationPoint(const Vector3& c, const Vector3& p, float naviOffset, int playerRank, float w,
                                    float h, float half, const Vector2& previous) {
    const float d = Vector2::Distance({p.x, p.z}, {c.x, c.z});
    // A crown within the offset, or a player ranked first, needs no arrow, so the group goes to
    // this far-off point.
    if (d <= naviOffset || playerRank == 1) return {5000, 5000};
    const float H = kNaviBand;
    if (c.x < p.x - naviOffset) return {-w / 2 + half, Helper::Remap(c.z, p.z - H, p.z + H, -h / 2, h / 2)};
    if (c.x > p.x + naviOffset) return {w / 2 - half, Helper::Remap(c.z, p.z - H, p.z + H, -h / 2, h / 2)};
    const float x = Helper::Remap(c.x, p.x - H, p.x + H, -w / 2, w / 2);
    if (c.z > p.z) return {x, h / 2 - half};
    if (c.z < p.z) return {x, -h / 2 + half};
    return previous;
}

engine::Routine InGameView::Co_Navigate() {
    InGameSource& src = InGameSource::Current();
    Vector2 n{0, 0};
    _naviOffset = kNaviBaseOffset;  // transformations of an earlier run count no more
    const float half = RTF_Arrow ? RTF_Arrow->rect().width / 2 : 0;
    engine::Quaternion previous = RTF_Arrow ? RTF_Arrow->rotation() : engine::Quaternion::identity();
    for (;;) {
        Vector3 crown;
        // CrownPosition fills the crown only when it returns true. In a frame where something is
        // missing the arrow keeps its last place and the loop tries again.
        const bool ready = src.HasPlayer && src.HasPlayer() && src.PlayerHeadPosition && src.CrownPosition &&
                           src.CrownPosition(crown) && RTF_Arrow && RTF_Navigation && RTF_StretchRect;
        if (ready) {
            const Vector3 head = src.PlayerHeadPosition();
            const Vector3 up = src.PlayerHeadUp ? src.PlayerHeadUp() : Vector3::up();
            // Measured from world forward, not from where the head faces; the sign is flipped for
            // the arrow's z rotation.
            const float angle = Vector3::SignedAngle(Vector3::forward(), crown - head, up);
            RTF_Arrow->SetRotation(engine::Quaternion::Euler(0, 0, -angle));

            const engine::Rect r = RTF_StretchRect->rect();
            const int rank = src.PlayerRank ? src.PlayerRank() : 0;
            n = NavigationPoint(crown, head, _naviOffset, rank, r.width, r.height, half, n);

            // The arrow's turn since the last handled frame. The crown icon is turned by its
            // inverse, which is why the previous rotation is stored at the end of the step.
            const engine::Quaternion change = RTF_Arrow->rotation() * engine::Quaternion::Inverse(previous);
            RTF_Navigation->SetAnchoredPosition(n);
            if (RTF_Crown)
                RTF_Crown->SetLocalRotation(RTF_Crown->localRotation() * engine::Quaternion::Inverse(change));
            previous = RTF_Arrow->rotation();
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Ashgrove::UI
