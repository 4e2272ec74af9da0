/*
 * Runs the event reward screen from the bonus draw to the return to the main scene. Init must come
 * before ShowReward, because the draw, the ad placement and the update callback depend on the
 * event type. ShowReward fills the slots, then either lists and credits the collected currencies
 * first or starts the bar directly. The bar moves an arrow across the slots and keeps the index
 * below it in _rvInstance. A button press sets _isStopMultiply, which freezes that index and
 * blocks a second payout; then the base reward is paid, with the bonus after an earned video.
 */
#include "screens/Result/EventRewardView.h"

#include <algorithm>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/User.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/Helper.h"
#include "gameplay/SoundManager.h"
#include "screens/Result/ResultHooks.h"
#include "screens/SeasonEventHooks.h"
#include "screens/UI/FadeView.h"
#include "toolkit/Util/SimpleLoading.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(UI::EventRewardView, "Ashgrove::UI::EventRewardView");

void EventRewardView_Base::Item::Reflect(engine::FieldVisitor& v) {
    v.Field("GO_Self", GO_Self);
    v.Field("RTF_Self", RTF_Self);
    v.Field("IMG_Icon", IMG_Icon);
    v.Field("TMP_Count", TMP_Count);
}

void EventRewardView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("LIST_CLS_Item", LIST_CLS_Item);
    v.Field("BTN_NoThanks", BTN_NoThanks);
    v.Field("BTN_AD", BTN_AD);
    v.Field("GO_MoneyBG", GO_MoneyBG);
    v.Field("GO_RandomTitle", GO_RandomTitle);
    v.Field("GO_CoinTitle", GO_CoinTitle);
    v.Field("GO_CoinReward", GO_CoinReward);
    v.Field("GO_RandomBox", GO_RandomBox);
    v.Field("GO_Title", GO_Title);
    v.Field("GO_CollectedItem", GO_CollectedItem);
    v.Field("GO_ItemLayout", GO_ItemLayout);
    v.Field("IMG_Coin", IMG_Coin);
    v.Field("IMG_RandomBoxBG", IMG_RandomBoxBG);
    v.Field("IMG_Arrow", IMG_Arrow);
    v.Field("IMG_BonusItem", IMG_BonusItem);
    v.Field("IMG_Dimd", IMG_Dimd);
    v.Field("RTF_CoinImage", RTF_CoinImage);
    v.Field("TMP_BonusCount", TMP_BonusCount);
    v.Field("TMP_JamCount", TMP_JamCount);
    v.Field("TMP_CoinCount", TMP_CoinCount);
    v.Field("LIST_IMG_Bonus", LIST_IMG_Bonus);
    v.Field("LIST_TMP_Bonus", LIST_TMP_Bonus);
}

namespace UI {

namespace {
using Korvane::Statics::DataBase;
using Korvane::Statics::SeasonEventCurrencyData;
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::SubCategory;

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Pop(const engine::Ref<engine::GameObject>& go) {
    if (!go) return;
    engine::Transform* t = go->transform();
    // Only the height is flattened, so the object unfolds vertically; OutBack overshoots full size
    // a little before it settles.
    t->SetLocalScale({1, 0, 1});
    engine::DOScale(t, engine::Vector3::one(), 0.5f).SetEase(engine::Ease::OutBack);
}
void PlayCoinJingle() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayCoinJingle();
}
// A missing button yields the origin, so the coin and gem effects can still be requested.
engine::Vector3 PositionOf(engine::Button* b) { return b ? b->transform()->position() : engine::Vector3::zero(); }
}  // namespace

void EventRewardView::Reflect(engine::FieldVisitor& v) {
    EventRewardView_Base::Reflect(v);
    v.Field("_arrowSweepTime", _arrowSweepTime);
    v.Field("_onSweepIconSize", _onSweepIconSize);
    v.Field("_iconScaleCurve", _iconScaleCurve);
    v.Field("_arrowStartPos", _arrowStartPos);
    v.Field("_arrowEndPos", _arrowEndPos);
}

void EventRewardView::Init(ESeasonEventType seasonEventType) {
    _seasonEventType = seasonEventType;
    switch (seasonEventType) {
        case ESeasonEventType::Snack:
            _mode = EGameMode::Snack;
            _rewardPlacement = ERewardedPlacement::Snack_RV_RewardItem;
            _rewardCallback = [] {
                if (SeasonEventHooks::UpdateEvent) SeasonEventHooks::UpdateEvent(ESeasonEventType::Snack);
            };
            break;
        case ESeasonEventType::Christmas:
            _mode = EGameMode::Christmas;
            _rewardPlacement = ERewardedPlacement::Christmas_RV_RewardItem;
            _rewardCallback = [] {
                if (SeasonEventHooks::UpdateEvent) SeasonEventHooks::UpdateEvent(ESeasonEventType::Christmas);
            };
            break;
        // An unsupported type is logged, and the mode, placement and callback keep the values they
        // had.
        default:
            engine::Debug::LogError(engine::Format("[EventRewardView] 지원하지 않는 이벤트 타입입니다: {0}",
                                                   engine::EnumToString(seasonEventType)));
            break;
    }
    // Rows start hidden because Co_ShowCollectedItems switches on only those it fills.
    for (Item& row : LIST_CLS_Item) SetActive(row.GO_Self, false);
}

// The amount is added before the callback asks the event to update, so the update follows the
// change. Either hook may be unset and is then skipped.
void EventRewardView::Credit(ECurrencyType type, int amount) {
    if (SeasonEventHooks::TryAddCurrencyValue) SeasonEventHooks::TryAddCurrencyValue(type, amount);
    if (_rewardCallback) _rewardCallback();
}

// ShowReward calls this before it activates the object or starts a coroutine, so everything is
// credited at once and the scene changes without a fade.
void EventRewardView::FailToLobby(const InfoDict& infoDict) {
    engine::Debug::LogError("[EventRewardView] 리워드 인스턴스가 없습니다.");
    // Without a bonus the player still gets what "No, thanks" pays: the collected currencies,
    // half the coins and the gem.
    for (const auto& [type, amount] : infoDict) Credit(type, amount);
    Korvane::Core::User::SetCoin(Korvane::Core::User::Coin() + _earned / 2);
    UserData::SetJamCoin(UserData::Jam + 1);
    engine::Tweens::KillAll(false);
    AnalyticsHelper::SendCustomEventStageClear();
    AnalyticsHelper::SendCustomEventStageClear2();
    SceneChangeHelper::LoadScene(EGameMode::Main);
}

void EventRewardView::ShowReward(const InfoDict& infoDict) {
    // Read before the draw, since FailToLobby pays out of it when the draw comes back empty.
    _earned = ResultHooks::EarnedCoin();
    // One bonus is requested for each text slot. Bonus i belongs to slot i from here on, and
    // StepBar and BonusUnderArrow rely on that match.
    _rvRewardInstances =
        EventRVRewardManager::GetRandomReward(_seasonEventType, static_cast<int>(LIST_TMP_Bonus.size()));
    if (_rvRewardInstances.empty()) {
        FailToLobby(infoDict);
        return;
    }
    // Slots beyond the drawn bonuses (fewer rows than slots) stay empty.
    const size_t slots = std::max(LIST_IMG_Bonus.size(), LIST_TMP_Bonus.size());
    // The picture and text lists may differ in length, so each is checked on its own: with 4
    // pictures and 5 texts, slot 4 has only a text.
    for (size_t i = 0; i < slots; ++i) {
        const bool drawn = i < _rvRewardInstances.size();
        if (i < LIST_IMG_Bonus.size() && LIST_IMG_Bonus[i]) {
            if (drawn) LIST_IMG_Bonus[i]->SetSprite(_rvRewardInstances[i].Thumbnail());
            SetActive(LIST_IMG_Bonus[i].get(), drawn);
        }
        if (i < LIST_TMP_Bonus.size() && LIST_TMP_Bonus[i]) {
            if (drawn) LIST_TMP_Bonus[i]->SetText(engine::Format("x{0}", _rvRewardInstances[i].Count()));
            SetActive(LIST_TMP_Bonus[i].get(), drawn);
        }
    }

    // The object is activated before the coroutines below are started on it.
    gameObject()->SetActive(true);
    SetActive(GO_RandomBox, false);
    // The video is offered once the bar runs, so that a bonus is under the arrow when it is asked for.
    SetActive(BTN_AD.get(), false);
    SetActive(BTN_NoThanks.get(), false);

    // With collected currencies the bar waits until Co_ShowCollectedItems has finished; without
    // them it starts right away.
    if (!infoDict.empty()) {
        SetActive(GO_CoinReward, false);
        SetActive(GO_CollectedItem, true);
        Pop(GO_Title);
        SetActive(GO_RandomTitle, true);
        StartCoroutine(Co_ShowCollectedItems(infoDict));
    } else {
        SetActive(GO_CollectedItem, false);
        SetActive(GO_CoinReward, true);
        Pop(GO_CoinTitle);
        SetActive(GO_RandomTitle, false);
        ShowMulitplyRV();
    }

    Pop(GO_MoneyBG);
    // The label shows the same half that PayBase and FailToLobby pay, and the gem label below
    // their single gem; a change to one has to be made in all of them.
    if (TMP_CoinCount) TMP_CoinCount->SetText("+ " + Helper::GetStandardValue(_earned / 2));
    if (TMP_JamCount) TMP_JamCount->SetText("<color=#ffff00ff>+ 1</color>");
}

// The dictionary is taken by value because the coroutine goes on after ShowReward has returned,
// when a reference could point to something already destroyed.
engine::Routine EventRewardView::Co_ShowCollectedItems(InfoDict infoDict) {
    co_await engine::WaitForSeconds(kEnterDelay);
    size_t k = 0;
    for (const auto& [type, amount] : infoDict) {
        // More currencies than rows: the rest are credited without a row.
        if (k < LIST_CLS_Item.size()) {
            Item& row = LIST_CLS_Item[k];
            // The currency's enum value itself serves as the row id.
            auto data = DataBase::Get<SeasonEventCurrencyData>(static_cast<int>(type));
            const std::string path = data ? data->thumbnail : std::string();
            auto sprite = path.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(path);
            // A missing picture is only logged; the row still appears with its count and the
            // currency is still credited.
            if (!sprite) engine::Debug::LogError(path + "에 썸네일이 없습니다.");
            if (row.IMG_Icon) row.IMG_Icon->SetSprite(sprite);
            if (row.TMP_Count) row.TMP_Count->SetText(engine::Format("x{0}", amount));
            SetActive(row.GO_Self, true);
            Pop(row.GO_Self);
        }
        Credit(type, amount);
        // The wait falls between entries, not after the last: three currencies take two extra
        // frames. The counter also runs on for entries that have no row.
        if (++k < infoDict.size()) co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(kEnterDelay);
    // Both buttons stay hidden until this call, so the player cannot leave before all collected
    // currencies are credited.
    ShowMulitplyRV();
}

void EventRewardView::ShowNothanks() {
    engine::Ref<EventRewardView> self(this);
    StartCoroutine(Helper::DelayCallRoutine(kNoThanksDelay, [self] {
        // The view may be gone or a button already pressed when the delay ends; without the second
        // check the hidden button would come back after the payout.
        if (self && !self->_isStopMultiply) SetActive(self->BTN_NoThanks.get(), true);
    }));
}

void EventRewardView::ShowMulitplyRV() {
    // Two bars would advance the same _t and hurry the arrow, and after a press the bar must not
    // start again.
    if (_barRunning || _isStopMultiply) return;
    ShowNothanks();
    StartCoroutine(Co_Bar());
}

// Borders count as inside on both sides and the later slot wins: with borders 0, 100, 200 an x of
// 100 gives slot 1, while 250 gives -1. StepBar settles a shared border in the same way.
int EventRewardView::SlotUnder(const std::vector<float>& borders, float x) {
    int slot = -1;
    // Written as i + 1 because size() - 1 would wrap around to a huge number for an empty list.
    for (size_t i = 0; i + 1 < borders.size(); ++i)
        if (borders[i] <= x && x <= borders[i + 1]) slot = static_cast<int>(i);
    return slot;
}

float EventRewardView::SlotScale(float f) const {
    // The clamp keeps the result between 1 and _onSweepIconSize: a size of 1.5 with a curve value
    // of 0.5 gives 1.25.
    return 1.0f + (_onSweepIconSize - 1.0f) * std::clamp(_iconScaleCurve.Evaluate(f), 0.0f, 1.0f);
}

const EventRVRewardInstance* EventRewardView::BonusUnderArrow() const {
    // StepBar stores -1 for a slot without a bonus, so callers have to expect null.
    if (_rvInstance < 0 || _rvInstance >= static_cast<int>(_rvRewardInstances.size())) return nullptr;
    return &_rvRewardInstances[static_cast<size_t>(_rvInstance)];
}

engine::Routine EventRewardView::Co_Bar() {
    _barRunning = true;
    SetActive(GO_RandomBox, true);
    Pop(GO_RandomTitle);
    SetActive(BTN_AD.get(), true);
    _t = 0;
    const size_t n = LIST_IMG_Bonus.size(), m = LIST_TMP_Bonus.size();
    const float w = IMG_RandomBoxBG ? IMG_RandomBoxBG->rectTransform()->rect().width : 0.0f;
    const float y = IMG_Arrow ? IMG_Arrow->rectTransform()->anchoredPosition().y : 0.0f;
    // Without markers the arrow sweeps from 0 to the box width at its present height.
    _start = _arrowStartPos ? _arrowStartPos->anchoredPosition() : engine::Vector2{0, y};
    _end = _arrowEndPos ? _arrowEndPos->anchoredPosition() : engine::Vector2{w, y};
    const float step = n > 0 ? w / static_cast<float>(n) : 0.0f;
    _borders.clear();
    // Four pictures and four texts in a box 400 wide, starting at 0, give borders 0, 100, 200, 300
    // and the end position 400. They are computed once, before StepBar begins swapping _start and
    // _end, so they stay in ascending order on the way back too.
    for (size_t i = 0; i < m; ++i) _borders.push_back(_start.x + step * static_cast<float>(i));
    _borders.push_back(_end.x);

    while (!_isStopMultiply) {
        co_await engine::NextFrame();
        // A press can come during the wait. Without this second check one more step could move the
        // arrow onto a different bonus than the one the player stopped at.
        if (_isStopMultiply) break;
        StepBar(engine::Time::deltaTime());
    }
    _barRunning = false;
}

// Moves the arrow by one frame, enlarges the picture below it and refreshes the bonus preview. The
// index it leaves in _rvInstance is what the video later pays out.
void EventRewardView::StepBar(float dt) {
    _t += dt;
    // A sweep time of 0 or less puts the arrow at the end of its sweep at once.
    const float f = _arrowSweepTime > 0 ? std::clamp(_t / _arrowSweepTime, 0.0f, 1.0f) : 1.0f;
    const engine::Vector2 at = _start + (_end - _start) * f;
    if (IMG_Arrow) IMG_Arrow->rectTransform()->SetAnchoredPosition(at);
    // The arrow has already been placed at the exact end, as f is capped at 1. The time beyond the
    // sweep is dropped: at 1.02 of a 1.0 sweep the next one starts from 0 in the other direction.
    if (_t > _arrowSweepTime) {
        _t = 0;
        std::swap(_start, _end);
    }
    const float c = at.x;
    const size_t slots = _borders.empty() ? 0 : _borders.size() - 1;
    int under = -1;
    for (size_t i = 0; i < slots; ++i) {
        const float lo = _borders[i], hi = _borders[i + 1];
        engine::Image* picture = i < LIST_IMG_Bonus.size() ? LIST_IMG_Bonus[i].get() : nullptr;
        if (!(lo <= c && c <= hi)) {
            // A slot the arrow has left shows its picture at rest again.
            if (picture) picture->transform()->SetLocalScale(engine::Vector3::one());
            continue;
        }
        // The scale follows how far the arrow is through the slot: 150 between 100 and 200 gives
        // 0.5. A slot without width counts as 0 instead of dividing by zero.
        const float s = SlotScale(hi > lo ? (c - lo) / (hi - lo) : 0.0f);
        if (picture) picture->transform()->SetLocalScale({s, s, s});
        under = static_cast<int>(i);
    }
    // Outside all slots the previous bonus and its preview remain.
    if (under < 0) return;
    // A slot beyond the drawn bonuses gives -1, so the preview reads +0 without a picture.
    _rvInstance = under < static_cast<int>(_rvRewardInstances.size()) ? under : -1;
    const EventRVRewardInstance* bonus = BonusUnderArrow();
    if (TMP_BonusCount) TMP_BonusCount->SetText("+" + Helper::GetStandardValue(bonus ? bonus->Count() : 0));
    if (IMG_BonusItem) {
        engine::Image* picture = static_cast<size_t>(under) < LIST_IMG_Bonus.size()
                                     ? LIST_IMG_Bonus[static_cast<size_t>(under)].get()
                                     : nullptr;
        IMG_BonusItem->SetSprite(bonus && picture ? picture->sprite() : nullptr);
    }
}

void EventRewardView::HideButtons() {
    // Besides hiding the buttons, this ends the Co_Bar loop and keeps the delayed "No, thanks"
    // button from appearing.
    _isStopMultiply = true;
    SetActive(BTN_AD.get(), false);
    SetActive(BTN_NoThanks.get(), false);
}

// The two buttons only supply the starting points of the coin and gem effects; the amounts are the
// same for either choice.
void EventRewardView::PayBase(engine::Button* coinFrom, engine::Button* jamFrom) {
    ResultHooks::SpreadCoin(PositionOf(coinFrom));
    Korvane::Core::User::SetCoin(Korvane::Core::User::Coin() + _earned / 2);
    ResultHooks::SpreadJam(PositionOf(jamFrom));
    UserData::SetJamCoin(UserData::Jam + 1);
}

// Waits, fades, then loads the main scene from the fade's callback, so the load begins only once
// the fade reports back. The analytics calls are made just before it, and only on the video path.
void EventRewardView::Leave(bool sendStageClear) {
    StartCoroutine(Helper::DelayCallRoutine(kLeaveDelay, [sendStageClear] {
        FadeView::DoFade(kFadeDuration, true, [sendStageClear] {
            // Tweens still running would otherwise go on working on objects of the scene being
            // left.
            engine::Tweens::KillAll(false);
            if (sendStageClear) {
                AnalyticsHelper::SendCustomEventStageClear();
                AnalyticsHelper::SendCustomEventStageClear2();
            }
            SceneChangeHelper::LoadScene(EGameMode::Main);
        });
    }));
}

void EventRewardView::OnButtonEvent(engine::Button* button) {
    const bool noThanks = button == BTN_NoThanks.get(), ad = button == BTN_AD.get();
    if (!noThanks && !ad) return;
    PlayCoinJingle();
    // The jingle plays for a repeated press too, but from here on only the first press counts.
    if (_isStopMultiply) return;
    // Set before any payment or delay, so a second press during the wait for the video cannot pay
    // again.
    HideButtons();
    if (noThanks) {
        PayBase(button, button);
        Leave(false);
        return;
    }
    // Once shown, the loading cover has to be taken down on either path: when the view is gone
    // after the delay, and when the video reports back.
    Korvane::Util::SimpleLoading::ShowPartsOfScreen();
    engine::Ref<EventRewardView> self(this);
    StartCoroutine(Helper::DelayCallRoutine(kAdDelay, [self] {
        if (!self) {
            Korvane::Util::SimpleLoading::HidePartsOfScreen();
            return;
        }
        ResultHooks::RewardedVideo(static_cast<int>(self->_rewardPlacement), [self](bool earned) {
            Korvane::Util::SimpleLoading::HidePartsOfScreen();
            if (!self) return;
            // The base reward is paid whether or not the video was earned; only the bonus depends
            // on it.
            self->PayBase(self->BTN_AD.get(), self->BTN_NoThanks.get());
            // The bar has been stopped since the press, so this is still the bonus that was under
            // the arrow then.
            if (const EventRVRewardInstance* bonus = self->BonusUnderArrow(); earned && bonus)
                if (SeasonEventHooks::TryAddCurrencyValue) SeasonEventHooks::TryAddCurrencyValue(bonus->Type(), bonus->Count());
            // Called directly rather than through Credit, so the event is updated even when no
            // bonus was added.
            if (self->_rewardCallback) self->_rewardCallback();
            AnalyticsHelper::SendDesignEvent(self->_mode, SubCategory::RVVC);
            self->Leave(true);
        });
    }));
}

}  // namespace UI
}  // namespace Ashgrove
