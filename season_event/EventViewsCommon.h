/*
 * Draws quest states and the current ad offer as a popup with one animated row per quest, and
 * turns button presses into requests. Init builds the rows and hands them a claim handler; Open
 * fills in the texts and starts the countdowns, and Hide stops them. A claim goes from the row to
 * the popup and on to the context, and the answer returns the same way, unlocking both before the
 * row redraws. Rows compare what they last drew with the quest to choose between a plain redraw
 * and a transition. Callbacks can arrive late, so they check a reference to their owner first.
 */
#pragma once
// The season-event popup and its quest rows, shared by both events. Each event has its own
// generated holders (SnackEventView_Base, ChristmasEventView_Base, ...) with the same part names;
// EventView<Base, Row> and EventQuestView<Base> are the behaviour on top of them, and the
// per-event classes only pick their configuration (texts, log tags, what the close and start
// buttons report).
//
// The popup is built once per event from its template by the event object, kept across scene
// loads, and shown and hidden on request. It never acts on the event itself: every operation
// goes through the EventViewContext it was given.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/resources/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/UI.h"
#include "season_event/Event/AdsWatchingInfo.h"
#include "season_event/Event/EventPeriodInst.h"
#include "season_event/Event/EventView.h"
#include "season_event/Event/QuestInst.h"
#include "toolkit/UI/Popup/ShowHideDirector.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::SeasonEvent::Core {

// What the two events' rows do differently.
struct QuestViewConfig {
    const char* printer;          // class printer of the row
    const char* nullHandlerLine;  // Init without a claim handler
    const char* oldNewLine;       // Refresh: shown state and amount, then the quest's
    // May be null; the cheat then only adds the currency.
    void (*updateEvent)();        // the development cheat brings the event's quests up to date
};

// What the two events' popups do differently.
struct EventViewConfig {
    const char* initTag;             // tag of the Init error lines
    const char* rewardTag;           // tag of the OnTryGetReward error lines
    bool passesCloseCallback;        // Show keeps a close callback and reports close / start to it
    bool hidesAfterRefusedStart;     // a start the event refused still hides the popup
    bool animatorFollowsStartButton; // the start button's animator runs only while it is enabled
};

// "2d 5h ", "5h 10m ", "3d 12m ", "40s ": at most two units, each followed by a blank. Under a
// second shows "0s " rather than nothing.
std::string EventLeftTimeText(engine::TimeSpan left);
// "Free in:\n01:02:03"; the hours are the total ("25:00:00" for a day and an hour).
std::string AdsLeftTimeText(engine::TimeSpan left);
// The click of every button press; nothing without a sound manager.
void PlayEventButtonClick();
// The development cheat's 100 of a currency, credited to the event-currency store.
void AddCheatCurrency(ECurrencyType type);
// Whether this run is a development build.
bool IsDevelopmentBuild();
// The two calls form a pair around a claim: shown before the request goes out, hidden when its
// answer arrives.
void ShowBusyIndicator();
void HideBusyIndicator();
// Open sends true and the Hide that ends the showing sends false; a Hide of a popup that is not
// open sends nothing.
void ReportPopupActive(bool active);

// The parts of the generated holders, by the names the templates give them.
template <class NotRewarded>
void ReflectNotRewardedParts(NotRewarded& g, engine::FieldVisitor& v) {
    // The string has to stay the part name used in the templates, so renaming a member here does
    // not by itself allow a new string.
    v.Field("GO_Self", g.GO_Self);
    v.Field("RTF_Self", g.RTF_Self);
    v.Field("BTN_Cheat", g.BTN_Cheat);
    v.Field("BTN_Claim", g.BTN_Claim);
    v.Field("GO_FullGauge", g.GO_FullGauge);
    v.Field("GO_ClaimDisabled", g.GO_ClaimDisabled);
    v.Field("IMG_QuestIcon", g.IMG_QuestIcon);
    v.Field("IMG_RewardIcon", g.IMG_RewardIcon);
    v.Field("RTF_Gauge", g.RTF_Gauge);
    v.Field("TMP_CurrencyName", g.TMP_CurrencyName);
    v.Field("TMP_Gauge", g.TMP_Gauge);
    v.Field("TMP_Claim", g.TMP_Claim);
}
template <class Rewarded>
void ReflectRewardedParts(Rewarded& g, engine::FieldVisitor& v) {
    v.Field("GO_Self", g.GO_Self);
    v.Field("RTF_Self", g.RTF_Self);
    v.Field("IMG_RewardIcon", g.IMG_RewardIcon);
    v.Field("TMP_Completed", g.TMP_Completed);
}
// Accepts a popup type that has all of these members; a missing one shows up as a compile error
// when the template is instantiated.
template <class Popup>
void ReflectPopupParts(Popup& p, engine::FieldVisitor& v) {
    v.Field("BTN_Close", p.BTN_Close);
    v.Field("BTN_Start", p.BTN_Start);
    v.Field("BTN_Ads", p.BTN_Ads);
    v.Field("GO_AdsDisabled", p.GO_AdsDisabled);
    v.Field("IMG_Dimd", p.IMG_Dimd);
    v.Field("IMG_CostIcon", p.IMG_CostIcon);
    v.Field("IMG_BtnStartPriceBg", p.IMG_BtnStartPriceBg);
    v.Field("IMG_BtnAdsRewardIcon", p.IMG_BtnAdsRewardIcon);
    v.Field("RTF_QuestBox", p.RTF_QuestBox);
    v.Field("TMP_LeftTime", p.TMP_LeftTime);
    v.Field("TMP_AdsLeftTime", p.TMP_AdsLeftTime);
    v.Field("TMP_Message", p.TMP_Message);
    v.Field("TMP_SeasonEvent", p.TMP_SeasonEvent);
    v.Field("TMP_BtnStartCaption", p.TMP_BtnStartCaption);
    v.Field("TMP_Title", p.TMP_Title);
    v.Field("TMP_BtnStartPrice", p.TMP_BtnStartPrice);
    v.Field("TMP_BtnAdsRewardAmount", p.TMP_BtnAdsRewardAmount);
}

// ---------------------------------------------------------------------------- quest row

template <class Base>
class EventQuestView : public Base {
public:
    using DoneCallback = std::function<void(bool)>;
    using RowCore = EventQuestView;
    using TryGetRewardHandler = std::function<void(EventQuestView* row, DoneCallback done)>;

    // Seconds the gauge takes from the old amount to the new one, however far apart they are.
    static constexpr float kGaugeDuration = 0.35f;
    // Seconds a claimed row waits before its rewarded side appears.
    static constexpr float kRewardDelay = 0.2f;

    explicit EventQuestView(const QuestViewConfig& config) : _config(config) {}

    void Init(IQuestInst* questInst, TryGetRewardHandler onTryGetReward);
    void Refresh();
    void OnButtonEvent(engine::Button* button) override;
    void Awake() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

    // Not owned. Null until an Init succeeds, and the quest has to outlive the row, which reads it
    // at each refresh.
    IQuestInst* Quest = nullptr;

    // What the row shows now.
    EQuestState ShownState() const { return _cachedState; }
    // Lags behind the quest while a transition runs, since the new amount is stored when the gauge
    // has finished.
    int ShownAmount() const { return _cachedAmount; }
    bool IsLocked() const { return _lockedButtons; }
    bool IsDirecting() const { return _coDirecting.IsRunning(); }

    // Editor values.
    float _gaugeMinWidth = 14;
    float _gaugeMaxWidth = 256;
    float _gaugeHeight = 30;
    // Both directors are optional; without one, its part simply appears with no reveal.
    engine::Ref<Korvane::UI::Popup::ShowHideDirector> _rewardedShowHideDirector;
    engine::Ref<Korvane::UI::Popup::ShowHideDirector> _claimShowHideBtnDirector;

private:
    // The first row that logs gives the printer its name, which later rows of the same class then
    // share.
    Korvane::Util::LogClassPrinter& Printer() const {
        // One printer per event's row class.
        static Korvane::Util::LogClassPrinter printer(_config.printer, "#556b2f");
        return printer;
    }
    void RefreshImmediately();
    void RefreshWithDirecting();
    void Refresh_NotRewarded();
    void Refresh_Rewarded();
    void StartDirecting(engine::Routine routine);
    engine::Routine Co_Directing_LiveToLive(int oldAmount, int newAmount);
    engine::Routine Co_Directing_LiveToComplete(int oldAmount, int newAmount);
    engine::Routine Co_Directing_CompleteToRewarded();
    engine::Routine Co_UpdateGauge(int oldAmount, int newAmount);
    void SetGaugeWidth(float width);
    float GaugeRatio(int amount) const;
    // Plays a reveal from nothing; a director that cannot run now (its object is hidden) is left alone.
    static void Reveal(Korvane::UI::Popup::ShowHideDirector* director, std::function<void()> done);

    // Held by reference, so the configuration has to outlive the row.
    const QuestViewConfig& _config;
    TryGetRewardHandler _onTryGetReward;
    int _cachedAmount = 0;
    // Unknown means that nothing has been drawn yet, which makes the first Refresh draw at once
    // with no transition.
    EQuestState _cachedState = EQuestState::Unknown;
    engine::Coroutine _coDirecting;
    // Set while a claim waits for its answer or a transition runs. It holds back the claim button
    // but not the cheat button.
    bool _lockedButtons = false;
    // Says that the lock belongs to a transition. OnDisable releases the lock only then, so a
    // claim still waiting for its answer stays locked.
    bool _directingHoldsLock = false;
};

// ---------------------------------------------------------------------------- popup

template <class Base, class Row>
class EventView : public Base, public IEventView {
public:
    using DoneCallback = std::function<void(bool)>;
    using RowCore = typename Row::RowCore;

    static constexpr const char* kEndOfEvent = "End of Event";

    explicit EventView(const EventViewConfig& config) : _config(config) {}

    // IEventView.
    void Init(const std::vector<IQuestInst*>& quests, IAdsWatchinginfo* adsWatchingInfo, IEventPeriodInst* periodInst,
              std::shared_ptr<EventViewContext> context) override;
    void Show(std::function<void()> onHideCallback, std::function<void(bool)> onCloseCallback) override {
        Open(std::move(onHideCallback), std::move(onCloseCallback), false);
    }
    void Hide(bool immediate = false) override;
    void Refresh() override;

    void OnButtonEvent(engine::Button* button) override;
    void Reflect(engine::FieldVisitor& v) override;

    bool IsInited = false;

    // The rows in quest order, and the row of a currency (null without one).
    std::vector<Row*> QuestViews() const;
    Row* QuestViewOf(ECurrencyType type) const;
    bool IsLocked() const { return _lockedButtons; }
    bool IsCountingDown() const { return _coUpdateLeftTime.IsRunning(); }
    bool IsCountingDownAds() const { return _coUpdateAdsLeftTime.IsRunning(); }

    // Editor values.
    std::shared_ptr<engine::Template> _prefab_questView;
    // Optional; without it the popup opens and closes at once.
    engine::Ref<Korvane::UI::Popup::ShowHideDirector> _showHideDirector;
    engine::Ref<engine::Animator> _startBtnAni;
    // Anchored position of the start button while there is an ad offer; the next value applies
    // when there is none.
    engine::Vector2 _posStartBtnWithAds{117, 56};
    engine::Vector2 _posStartBtnWithoutAds{0, 56};
    // Put on the price background and the cost icon while the start button is disabled.
    std::shared_ptr<engine::Material> _grayscale;

protected:
    // Opens the popup; firstOpen runs OnFirstOpen once the rows are refreshed.
    void Open(std::function<void()> onHideCallback, std::function<void(bool)> onCloseCallback, bool firstOpen);
    virtual void OnFirstOpen() {}
    // At the start of every Hide, before anything else changes.
    virtual void OnHiding() {}
    void SetEnableBtnStart(bool enable);
    void RefreshAdsButton();

private:
    void OnClickAds();
    void OnTryGetReward(RowCore* row, DoneCallback done);
    engine::Routine Co_UpdateLeftTime();
    engine::Routine Co_UpdateAdsLeftTime(engine::DateTime endDate);
    void StopCountdowns();
    void MoveStartButton(const engine::Vector2& pos);

    const EventViewConfig& _config;
    std::function<void()> _onHideCallback;
    std::function<void(bool)> _onCloseCallback;
    // The offer and the period are not owned, and neither are the quests behind the rows; they
    // have to outlive the popup.
    IAdsWatchinginfo* _adsWatchingInfo = nullptr;
    IEventPeriodInst* _periodInst = nullptr;
    std::shared_ptr<EventViewContext> _context;
    std::vector<engine::Ref<Row>> _questViewList;
    std::map<ECurrencyType, engine::Ref<Row>> _questViewSet;
    engine::Coroutine _coUpdateLeftTime;
    engine::Coroutine _coUpdateAdsLeftTime;
    // Set by a press on Close, Start or the ad button and by a claim. The answer to an ad or a
    // claim clears it, and so does the end of the next opening.
    bool _lockedButtons = false;
    // Each Open and Hide starts a new showing; a transition's callback from an earlier one is stale.
    unsigned _showing = 0;
    bool _open = false;  // between a Show and its Hide: each showing reports one close
};

// ============================================================================ row, definitions

namespace detail {
// These helpers do nothing for a missing part, so a template that lacks one loses its display and
// the callers need no checks of their own.
inline void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
// Switches the whole game object that carries the component, not the component alone.
inline void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
inline void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
inline void SetSprite(const engine::Ref<engine::Image>& i, std::shared_ptr<engine::Sprite> s) {
    if (i) i->SetSprite(std::move(s));
}
std::string CurrencyLabel(ECurrencyType type);
}  // namespace detail

template <class Base>
void EventQuestView<Base>::Reflect(engine::FieldVisitor& v) {
    Base::Reflect(v);
    v.Field("_gaugeMinWidth", _gaugeMinWidth);
    v.Field("_gaugeMaxWidth", _gaugeMaxWidth);
    v.Field("_gaugeHeight", _gaugeHeight);
    v.Field("_rewardedShowHideDirector", _rewardedShowHideDirector);
    v.Field("_claimShowHideBtnDirector", _claimShowHideBtnDirector);
}

template <class Base>
void EventQuestView<Base>::Awake() {
    Base::Awake();
    detail::SetActive(this->CLS_NotRewarded.BTN_Cheat.get(), IsDevelopmentBuild());
}

template <class Base>
void EventQuestView<Base>::OnDisable() {
    Base::OnDisable();
    // Deactivation stops the running transition; the lock it held must not outlive it.
    _coDirecting.reset();
    if (_directingHoldsLock) {
        _directingHoldsLock = false;
        _lockedButtons = false;
    }
}

template <class Base>
void EventQuestView<Base>::Init(IQuestInst* questInst, TryGetRewardHandler onTryGetReward) {
    auto& fp = Printer().GetFuncPrinter("Init");
    // Both refusals return before Quest is set, so a new row that was refused ignores later
    // refreshes.
    if (!questInst) {
        fp.Error("QuestInst 정보가 손상되었습니다.");
        return;
    }
    if (!onTryGetReward) {
        fp.Error(_config.nullHandlerLine);
        return;
    }
    Quest = questInst;
    _onTryGetReward = std::move(onTryGetReward);
    Refresh();
}

template <class Base>
void EventQuestView<Base>::Refresh() {
    if (!Quest) return;
    auto& fp = Printer().GetFuncPrinter("Refresh");
    fp.Begin(engine::Format("type: {0}", detail::CurrencyLabel(Quest->CurrencyTypeEnum())));
    const EQuestState state = Quest->QuestStateEnum();
    const int amount = Quest->CurrentAmount();
    fp.Log(engine::Format(_config.oldNewLine, QuestStateName(_cachedState), _cachedAmount, QuestStateName(state), amount));
    // A row that last drew Live at 30 redraws at once when the quest is still Live at 30. Live at
    // 45, or Complete, leads to a transition instead.
    if (_cachedState == EQuestState::Unknown || (state == _cachedState && amount == _cachedAmount)) {
        fp.Log("Immediately");
        RefreshImmediately();
    } else {
        fp.Log("Directing");
        RefreshWithDirecting();
    }
}

template <class Base>
void EventQuestView<Base>::RefreshImmediately() {
    // Both sides go off first and the matching Refresh_ method switches its own back on, so an
    // unsupported state shows neither side.
    detail::SetActive(this->CLS_NotRewarded.GO_Self, false);
    detail::SetActive(this->CLS_Rewarded.GO_Self, false);
    _cachedState = Quest->QuestStateEnum();
    switch (_cachedState) {
        case EQuestState::Live:
        case EQuestState::Complete:
            Refresh_NotRewarded();
            break;
        case EQuestState::Rewarded:
            Refresh_Rewarded();
            // A reveal cut short by a hidden popup would leave the group half drawn.
            if (auto* director = _rewardedShowHideDirector.get();
                director && director->gameObject()->activeInHierarchy()) {
                director->Hide(nullptr, true);
                director->Show(nullptr, true);
            }
            break;
        default:
            Printer().GetFuncPrinter("RefreshImmediately")
                .Error(engine::Format("지원하지 않는 상태입니다. state: {0}", QuestStateName(_cachedState)));
            break;
    }
}

template <class Base>
float EventQuestView<Base>::GaugeRatio(int amount) const {
    const int target = Quest->TargetAmount();
    if (target <= 0) return 1.0f;  // nothing to collect: always full
    // Not limited to 0..1; the places that set a resting width clamp the result themselves.
    return static_cast<float>(amount) / static_cast<float>(target);
}

template <class Base>
void EventQuestView<Base>::SetGaugeWidth(float width) {
    if (engine::RectTransform* bar = this->CLS_NotRewarded.RTF_Gauge.get())
        bar->SetSizeDelta({width, bar->sizeDelta().y});
}

template <class Base>
void EventQuestView<Base>::Refresh_NotRewarded() {
    auto& g = this->CLS_NotRewarded;
    // Not live means Complete here, because RefreshImmediately calls this method for those two
    // states alone.
    const bool live = Quest->QuestStateEnum() == EQuestState::Live;
    detail::SetActive(g.GO_Self, true);
    detail::SetActive(g.BTN_Claim.get(), !live);
    detail::SetActive(g.GO_ClaimDisabled, live);
    detail::SetSprite(g.IMG_QuestIcon, Quest->QuestIconSprite());
    detail::SetSprite(g.IMG_RewardIcon, Quest->RewardIconSprite());
    detail::SetText(g.TMP_CurrencyName, Quest->QuestName());
    const int target = Quest->TargetAmount();
    if (!live) {
        // A completed quest is drawn as target/target, for example 50/50, without asking for its
        // current amount, and the cache takes the same number.
        _cachedAmount = target;
        detail::SetActive(g.GO_FullGauge, true);
        detail::SetActive(g.RTF_Gauge.get(), false);
        detail::SetText(g.TMP_Gauge, engine::Format("{0}/{1}", target, target));
        return;
    }
    const int amount = Quest->CurrentAmount();
    _cachedAmount = amount;
    detail::SetActive(g.GO_FullGauge, false);
    // Zero needs its own case: the minimum width applied further down would otherwise draw a short
    // bar although nothing has been collected.
    if (amount == 0) {
        detail::SetText(g.TMP_Gauge, engine::Format("0/{0}", target));
        detail::SetActive(g.RTF_Gauge.get(), false);
        return;
    }
    detail::SetText(g.TMP_Gauge, engine::Format("{0}/{1}", amount, target));
    detail::SetActive(g.RTF_Gauge.get(), true);
    // With the default widths and a target of 100, an amount of 50 gives 128, while an amount of 2
    // gives 5.12 and is raised to the minimum of 14.
    if (engine::RectTransform* bar = g.RTF_Gauge.get())
        bar->SetSizeDelta({std::max(_gaugeMinWidth, std::clamp(GaugeRatio(amount), 0.0f, 1.0f) * _gaugeMaxWidth),
                           _gaugeHeight});
}

template <class Base>
void EventQuestView<Base>::Refresh_Rewarded() {
    detail::SetActive(this->CLS_Rewarded.GO_Self, true);
    detail::SetSprite(this->CLS_Rewarded.IMG_RewardIcon, Quest->RewardIconSprite());
    // A quest whose amount is pinned at the target then compares equal at the next Refresh and is
    // redrawn without a transition.
    _cachedAmount = Quest->TargetAmount();
}

template <class Base>
void EventQuestView<Base>::StartDirecting(engine::Routine routine) {
    _coDirecting = this->StartCoroutine(std::move(routine));
}

template <class Base>
void EventQuestView<Base>::RefreshWithDirecting() {
    // The cached amount changes only at the end of a gauge run. If a run from 30 to 45 is cut off
    // by a new amount of 60, the next run starts at 30 again and goes to 60.
    const int oldAmount = _cachedAmount, newAmount = Quest->CurrentAmount();
    // The old transition has to stop before another starts, or both would write the same text and
    // bar in each frame.
    if (_coDirecting.IsRunning()) {
        this->StopCoroutine(_coDirecting);
        _coDirecting.reset();
    }
    // A transition needs a running row; a hidden one shows the new state at its next refresh.
    const bool canDirect = this->gameObject()->activeInHierarchy();
    const EQuestState now = Quest->QuestStateEnum();
    switch (_cachedState) {
        case EQuestState::Rewarded:
            RefreshImmediately();
            break;
        case EQuestState::Complete:
            if (now == EQuestState::Rewarded && canDirect)
                StartDirecting(Co_Directing_CompleteToRewarded());
            else
                RefreshImmediately();
            break;
        // Live straight to Rewarded, which happens when the row was not refreshed in between, has
        // no transition of its own and is redrawn at once.
        case EQuestState::Live:
            if (now == EQuestState::Complete && canDirect)
                StartDirecting(Co_Directing_LiveToComplete(oldAmount, newAmount));
            else if (now == EQuestState::Live && canDirect)
                StartDirecting(Co_Directing_LiveToLive(oldAmount, newAmount));
            else
                RefreshImmediately();
            break;
        default:
            RefreshImmediately();
            break;
    }
}

template <class Base>
engine::Routine EventQuestView<Base>::Co_UpdateGauge(int oldAmount, int newAmount) {
    auto& g = this->CLS_NotRewarded;
    const int target = Quest->TargetAmount();
    // With a width of 256 and a target of 100, going from 20 to 50 starts at 51.2 and adds 76.8.
    // Halfway through, the text shows 35 and the bar is 89.6 wide.
    const float beginWidth = _gaugeMaxWidth * GaugeRatio(oldAmount);
    const float change = _gaugeMaxWidth * (GaugeRatio(newAmount) - GaugeRatio(oldAmount));
    detail::SetActive(g.RTF_Gauge.get(), true);
    float t = 0;
    while (t < kGaugeDuration) {
        const float p = t / kGaugeDuration;
        // Rounded down, so a rising count does not show the new amount before the run is over.
        const int shown = oldAmount + static_cast<int>(std::floor(p * static_cast<float>(newAmount - oldAmount)));
        detail::SetText(g.TMP_Gauge, engine::Format("{0}/{1}", shown, target));
        SetGaugeWidth(beginWidth + p * change);
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop ends before it has drawn the full step, so the exact amount is written here, and
    // the width is brought into the allowed range that the loop does not check.
    detail::SetText(g.TMP_Gauge, engine::Format("{0}/{1}", newAmount, target));
    SetGaugeWidth(std::clamp(_gaugeMaxWidth * GaugeRatio(newAmount), _gaugeMinWidth, _gaugeMaxWidth));
    _cachedAmount = newAmount;
}

template <class Base>
engine::Routine EventQuestView<Base>::Co_Directing_LiveToLive(int oldAmount, int newAmount) {
    // The two flags are set together, so that OnDisable can free the row when it is switched off
    // halfway through.
    _lockedButtons = _directingHoldsLock = true;
    co_await Co_UpdateGauge(oldAmount, newAmount);
    _coDirecting.reset();
    _lockedButtons = _directingHoldsLock = false;
}

template <class Base>
engine::Routine EventQuestView<Base>::Co_Directing_LiveToComplete(int oldAmount, int newAmount) {
    _lockedButtons = _directingHoldsLock = true;
    // The gauge fills up first; the claim button takes the place of its disabled look only after
    // that.
    co_await Co_UpdateGauge(oldAmount, newAmount);
    auto& g = this->CLS_NotRewarded;
    detail::SetActive(g.GO_ClaimDisabled, false);
    detail::SetActive(g.BTN_Claim.get(), true);
    detail::SetActive(g.GO_FullGauge, true);
    detail::SetActive(g.RTF_Gauge.get(), false);
    Reveal(_claimShowHideBtnDirector.get(), nullptr);
    // Until this line an interrupted row still counts as Live, so its next refresh sets out from
    // Live again.
    _cachedState = EQuestState::Complete;
    _coDirecting.reset();
    _lockedButtons = _directingHoldsLock = false;
}

template <class Base>
engine::Routine EventQuestView<Base>::Co_Directing_CompleteToRewarded() {
    _lockedButtons = _directingHoldsLock = true;
    co_await engine::WaitForSeconds(kRewardDelay);
    // The rewarded side is switched on while the old side is still visible. The old one goes off
    // when the reveal is done, so the row is not empty in between.
    Refresh_Rewarded();
    // The reveal can end after this coroutine has finished, or after the row is gone, so its
    // callback checks a reference instead of using the bare pointer.
    engine::Ref<EventQuestView> self(this);
    auto hideNotRewarded = [self] {
        if (self) detail::SetActive(self->CLS_NotRewarded.GO_Self, false);
    };
    if (_rewardedShowHideDirector)
        Reveal(_rewardedShowHideDirector.get(), hideNotRewarded);
    else
        hideNotRewarded();
    // State and lock are settled without waiting for the reveal, which plays on by itself.
    _cachedState = EQuestState::Rewarded;
    _coDirecting.reset();
    _lockedButtons = _directingHoldsLock = false;
}

template <class Base>
void EventQuestView<Base>::Reveal(Korvane::UI::Popup::ShowHideDirector* director, std::function<void()> done) {
    // The callback still has to run when no reveal can be played, because a claimed row relies on
    // it to hide its old side.
    if (!director || !director->gameObject()->activeInHierarchy()) {
        if (done) done();
        return;
    }
    director->Hide(nullptr, true);
    director->Show(std::move(done));
}

template <class Base>
void EventQuestView<Base>::OnButtonEvent(engine::Button* button) {
    PlayEventButtonClick();
    auto& g = this->CLS_NotRewarded;
    // The null test is needed: a row without this part also gives null here, and a null button
    // would match it.
    if (button && button == g.BTN_Cheat.get()) {
        if (!Quest) return;
        engine::Debug::Log(detail::CurrencyLabel(Quest->CurrencyTypeEnum()));
        // The currency has to be in the store before the quests are brought up to date, or the row
        // would miss what was just added.
        AddCheatCurrency(Quest->CurrencyTypeEnum());
        if (_config.updateEvent) _config.updateEvent();
        return;
    }
    if (button && button == g.BTN_Claim.get()) {
        if (_lockedButtons || !_onTryGetReward) return;
        // Locked before the request goes out, so a second press while the answer is pending is
        // dropped.
        _lockedButtons = true;
        engine::Ref<EventQuestView> self(this);
        // The answer's value is not used. Refresh reads the quest itself: a granted claim shows as
        // Complete to Rewarded, a refused one as an unchanged row.
        _onTryGetReward(this, [self](bool) {
            if (!self) return;
            // Unlocked first, so that a transition started by the refresh keeps the row locked
            // until it ends.
            self->_lockedButtons = false;
            self->Refresh();
        });
    }
}

// ============================================================================ popup, definitions

template <class Base, class Row>
void EventView<Base, Row>::Reflect(engine::FieldVisitor& v) {
    Base::Reflect(v);
    v.Field("_prefab_questView", _prefab_questView);
    v.Field("_showHideDirector", _showHideDirector);
    v.Field("_startBtnAni", _startBtnAni);
    v.Field("_posStartBtnWithAds", _posStartBtnWithAds);
    v.Field("_posStartBtnWithoutAds", _posStartBtnWithoutAds);
    v.Field("_grayscale", _grayscale);
}

template <class Base, class Row>
std::vector<Row*> EventView<Base, Row>::QuestViews() const {
    std::vector<Row*> out;
    // Rows whose object is gone are left out, so the result can be shorter than the list of
    // quests.
    for (const auto& r : _questViewList)
        if (Row* row = r.get()) out.push_back(row);
    return out;
}

template <class Base, class Row>
Row* EventView<Base, Row>::QuestViewOf(ECurrencyType type) const {
    auto it = _questViewSet.find(type);
    return it == _questViewSet.end() ? nullptr : it->second.get();
}

template <class Base, class Row>
void EventView<Base, Row>::Init(const std::vector<IQuestInst*>& quests, IAdsWatchinginfo* adsWatchingInfo,
                                IEventPeriodInst* periodInst, std::shared_ptr<EventViewContext> context) {
    if (IsInited) return;
    const std::string tag = _config.initTag;
    // The early returns below leave IsInited false, so Init can be called again once the data is
    // there.
    if (quests.empty()) {
        engine::Debug::LogError(tag + " 퀘스트 정보가 없습니다.");
        return;
    }
    if (!adsWatchingInfo) {
        engine::Debug::LogError(tag + " AdsWatchingInfo 가 없습니다.");
        return;
    }
    if (!context) {
        engine::Debug::LogError(tag + " Context 정보가 없습니다.");
        return;
    }
    _adsWatchingInfo = adsWatchingInfo;
    _periodInst = periodInst;
    _context = std::move(context);

    engine::Ref<EventView> self(this);
    // Given to the rows as their way to claim. If the popup is gone the row is still answered with
    // false, which releases the lock it set before calling.
    auto handler = [self](RowCore* row, DoneCallback done) {
        if (self)
            self->OnTryGetReward(row, std::move(done));
        else if (done)
            done(false);
    };
    // Rows go into the quest box, or directly under the popup when the template has none.
    engine::Transform* box = this->RTF_QuestBox ? static_cast<engine::Transform*>(this->RTF_QuestBox.get())
                                                : this->transform();
    for (size_t i = 0; i < quests.size(); ++i) {
        Row* row = _prefab_questView ? engine::InstantiateAs<Row>(*_prefab_questView, box) : nullptr;
        if (!row) {
            engine::Debug::LogError(engine::Format(tag + " 퀘스트 뷰 생성중 {0} 번째 뷰 생성 실패.", i));
            // One row that cannot be made does not hold up the others, and the popup still counts
            // as initialised.
            continue;
        }
        row->gameObject()->SetActive(true);
        row->Init(quests[i], handler);
        _questViewList.emplace_back(row);
        // One row per currency in the lookup; the event object never makes two quests of one.
        if (quests[i]) _questViewSet.emplace(quests[i]->CurrencyTypeEnum(), engine::Ref<Row>(row));
    }
    // Puts the director into its hidden state without a transition, so that the first Show starts
    // from there.
    if (_showHideDirector) _showHideDirector->Hide(nullptr, true);
    this->gameObject()->SetActive(false);
    IsInited = true;
}

template <class Base, class Row>
void EventView<Base, Row>::Open(std::function<void()> onHideCallback, std::function<void(bool)> onCloseCallback,
                                bool firstOpen) {
    if (!IsInited) {
        // A caller that waits for the popup to close would otherwise wait for ever.
        if (onHideCallback) onHideCallback();
        return;
    }
    _onHideCallback = std::move(onHideCallback);
    // Dropping the callback here means that the close and start buttons only have to test for an
    // empty function, not for the configuration.
    _onCloseCallback = _config.passesCloseCallback ? std::move(onCloseCallback) : nullptr;
    // Has to come before the refreshes below: row transitions and the ad countdown start only on
    // an active object.
    this->gameObject()->SetActive(true);
    _open = true;
    ReportPopupActive(true);

    const int price = _context && _context->OnGetPriceOfEventGameStart ? _context->OnGetPriceOfEventGameStart() : INT_MAX;
    detail::SetText(this->TMP_BtnStartPrice, std::to_string(price));

    RefreshAdsButton();
    for (const auto& row : _questViewList)
        if (row) row->Refresh();
    if (firstOpen) OnFirstOpen();

    // If showing 3 is closed before its opening transition ends, Hide raises the counter to 4. The
    // callback still holds 3 and then starts no countdown and unlocks nothing.
    const unsigned showing = ++_showing;
    engine::Ref<EventView> self(this);
    auto opened = [self, showing] {
        if (!self || self->_showing != showing) return;  // a close came first
        self->_coUpdateLeftTime = self->StartCoroutine(self->Co_UpdateLeftTime());
        // Releases the lock that a press on Close or Start left behind in the previous showing.
        self->_lockedButtons = false;
    };
    if (_showHideDirector)
        _showHideDirector->Show(opened);
    else
        opened();
}

template <class Base, class Row>
void EventView<Base, Row>::StopCountdowns() {
    if (_coUpdateLeftTime.IsRunning()) this->StopCoroutine(_coUpdateLeftTime);
    _coUpdateLeftTime.reset();
    if (_coUpdateAdsLeftTime.IsRunning()) this->StopCoroutine(_coUpdateAdsLeftTime);
    _coUpdateAdsLeftTime.reset();
}

template <class Base, class Row>
void EventView<Base, Row>::Hide(bool immediate) {
    // A popup already hidden (or closing) has reported its close; a second request must not tell
    // the lobby a second time, or the lobby's bars come back over whatever opened meanwhile.
    if (!IsInited || !_open) return;
    // Cleared before anything else runs, so a Hide called from OnHiding or from one of the
    // callbacks returns at once.
    _open = false;
    OnHiding();
    StopCountdowns();
    ReportPopupActive(false);
    const unsigned showing = ++_showing;
    // The callback belongs to the showing that ends now, even when a later one starts before
    // the close transition is over.
    std::function<void()> onHide = std::exchange(_onHideCallback, nullptr);
    if (immediate || !_showHideDirector) {
        if (_showHideDirector) _showHideDirector->Hide(nullptr, true);
        this->gameObject()->SetActive(false);
        // Runs after the object is switched off. The other way round, a callback that shows the
        // popup again would see it switched off right afterwards.
        if (onHide) onHide();
        return;
    }
    engine::Ref<EventView> self(this);
    _showHideDirector->Hide([self, showing, onHide = std::move(onHide)] {
        // When the popup was shown again during the closing transition, the object stays on, but
        // the caller of the old showing still gets its callback.
        if (self && self->_showing == showing) self->gameObject()->SetActive(false);
        if (onHide) onHide();
    });
}

template <class Base, class Row>
void EventView<Base, Row>::Refresh() {
    if (!IsInited) return;
    RefreshAdsButton();
    for (const auto& row : _questViewList)
        if (row) row->Refresh();
}

template <class Base, class Row>
void EventView<Base, Row>::MoveStartButton(const engine::Vector2& pos) {
    // A button whose transform is not a RectTransform is left where it is.
    if (this->BTN_Start)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(this->BTN_Start->transform())) rt->SetAnchoredPosition(pos);
}

template <class Base, class Row>
void EventView<Base, Row>::RefreshAdsButton() {
    // Stopped whichever case follows: two of them need no countdown, and the third starts its own.
    if (_coUpdateAdsLeftTime.IsRunning()) this->StopCoroutine(_coUpdateAdsLeftTime);
    _coUpdateAdsLeftTime.reset();
    const AdsWatchReward* offer = _adsWatchingInfo ? _adsWatchingInfo->CurrentReward() : nullptr;
    // An offer in an unknown currency is treated like no offer at all.
    if (!offer || offer->CurrencyTypeEnum() == ECurrencyType::Unknown) {
        detail::SetActive(this->BTN_Ads.get(), false);
        detail::SetActive(this->GO_AdsDisabled, false);
        detail::SetActive(this->TMP_AdsLeftTime.get(), false);
        MoveStartButton(_posStartBtnWithoutAds);
        return;
    }
    MoveStartButton(_posStartBtnWithAds);
    // End of the cool-down, with the interval in seconds: a video watched at 10:00 with an
    // interval of 600 frees the button at 10:10.
    const engine::DateTime end =
        _adsWatchingInfo->LastDateForWatchAds().AddSeconds(static_cast<double>(_adsWatchingInfo->IntervalForWatchAds()));
    // The exact moment of the end already counts as free, and OnClickAds draws the line at the
    // same point.
    if (!(end > engine::Clock::Now())) {
        detail::SetActive(this->BTN_Ads.get(), true);
        detail::SetActive(this->GO_AdsDisabled, false);
        detail::SetActive(this->TMP_AdsLeftTime.get(), false);
        detail::SetText(this->TMP_BtnAdsRewardAmount, "+" + std::to_string(offer->RewardAmount));
        detail::SetSprite(this->IMG_BtnAdsRewardIcon, offer->RewardSprite());
        return;
    }
    detail::SetActive(this->BTN_Ads.get(), false);
    detail::SetActive(this->GO_AdsDisabled, true);
    detail::SetActive(this->TMP_AdsLeftTime.get(), true);
    // A hidden popup cannot count; the next Show refreshes the button again.
    if (this->gameObject()->activeInHierarchy()) _coUpdateAdsLeftTime = this->StartCoroutine(Co_UpdateAdsLeftTime(end));
}

template <class Base, class Row>
engine::Routine EventView<Base, Row>::Co_UpdateAdsLeftTime(engine::DateTime endDate) {
    // Leaves only when the end has passed, so the RefreshAdsButton call after the loop finds the
    // cool-down over and does not start another countdown.
    while (!(engine::Clock::Now() > endDate)) {
        detail::SetText(this->TMP_AdsLeftTime, AdsLeftTimeText(endDate - engine::Clock::Now()));
        co_await engine::NextFrame();
    }
    // Emptied before the call below, because RefreshAdsButton stops a running countdown and would
    // otherwise stop the very coroutine it is called from.
    _coUpdateAdsLeftTime.reset();
    RefreshAdsButton();
}

template <class Base, class Row>
engine::Routine EventView<Base, Row>::Co_UpdateLeftTime() {
    // INT_MAX is the price of an event that cannot be entered.
    SetEnableBtnStart(!_context || !_context->OnGetPriceOfEventGameStart ||
                      _context->OnGetPriceOfEventGameStart() != INT_MAX);
    while (true) {
        // Read again in each frame, so the text follows the clock. An unset end date is the
        // minimum date, which leaves a negative span and shows the end text at once.
        const engine::TimeSpan left = _periodInst ? _periodInst->LiveUntil() - engine::Clock::Now() : engine::TimeSpan();
        if (left.Ticks() <= 0) {
            detail::SetText(this->TMP_LeftTime, kEndOfEvent);
            // The button stays disabled for the rest of this showing, since the coroutine ends
            // here and the price is looked at again only at the next opening.
            SetEnableBtnStart(false);
            co_return;
        }
        detail::SetText(this->TMP_LeftTime, EventLeftTimeText(left));
        co_await engine::NextFrame();
    }
}

template <class Base, class Row>
void EventView<Base, Row>::SetEnableBtnStart(bool enable) {
    if (this->BTN_Start) this->BTN_Start->SetInteractable(enable);
    for (engine::Image* image : {this->IMG_BtnStartPriceBg.get(), this->IMG_CostIcon.get()}) {
        if (!image) continue;
        // Enabling sets the material to null, so these two images do not keep a material of their
        // own.
        image->material = enable ? nullptr : _grayscale;
        // The grey look is drawn from the flag; the material is what other renderers read.
        image->SetGrayscale(!enable);
    }
    if (_config.animatorFollowsStartButton && _startBtnAni) _startBtnAni->SetEnabled(enable);
}

template <class Base, class Row>
void EventView<Base, Row>::OnButtonEvent(engine::Button* button) {
    PlayEventButtonClick();
    // The click sounds even for a locked press. The null test keeps a null button from matching a
    // part that the template lacks.
    if (_lockedButtons || !button) return;
    engine::Ref<EventView> self(this);
    if (button == this->BTN_Close.get()) {
        _lockedButtons = true;
        // Called through a local copy, which stays alive even if the call leads to a Show that
        // replaces the member.
        if (auto close = _onCloseCallback) close(false);
        Hide(false);
    } else if (button == this->BTN_Start.get()) {
        _lockedButtons = true;
        if (!_context || !_context->OnTryStartIngame) return;
        _context->OnTryStartIngame([self](bool started) {
            if (!self) return;
            if (started) {
                // Told before Hide, so the close callback runs ahead of the hide callback, which
                // follows when the popup has closed.
                if (auto close = self->_onCloseCallback) close(true);
                self->Hide(false);
            } else if (self->_config.hidesAfterRefusedStart) {
                // Has no effect when the event has already closed the popup, because Hide then
                // finds it not open.
                self->Hide(false);
            }
            // Refused: the event has closed the popup and opened its shop; the buttons stay
            // locked until the next showing.
        });
    } else if (button == this->BTN_Ads.get()) {
        OnClickAds();
    }
}

template <class Base, class Row>
void EventView<Base, Row>::OnClickAds() {
    if (!_adsWatchingInfo || !_context || !_context->OnTryGetRewardWithAds) return;
    const engine::DateTime end =
        _adsWatchingInfo->LastDateForWatchAds().AddSeconds(static_cast<double>(_adsWatchingInfo->IntervalForWatchAds()));
    // Tests the same end as RefreshAdsButton, so a press that arrives during the cool-down is
    // dropped before anything is locked.
    if (engine::Clock::Now() < end) return;
    _lockedButtons = true;
    const AdsWatchReward* offer = _adsWatchingInfo->CurrentReward();
    // Taken before the video starts, so the answer refreshes the row of the offer that was
    // pressed, whatever the current offer is by then.
    const ECurrencyType offered = offer ? offer->CurrencyTypeEnum() : ECurrencyType::Unknown;
    engine::Ref<EventView> self(this);
    _context->OnTryGetRewardWithAds([self, offered](bool earned) {
        if (!self) return;
        if (earned) {
            if (Row* row = self->QuestViewOf(offered)) row->Refresh();
            self->RefreshAdsButton();
        }
        // Unlocked whether or not the reward was earned, so a video that was broken off can be
        // tried again.
        self->_lockedButtons = false;
    });
}

template <class Base, class Row>
void EventView<Base, Row>::OnTryGetReward(RowCore* row, DoneCallback done) {
    // Serves only the refusals before the request; further down, done is moved into the callback
    // and must not be used through this.
    auto answer = [&done](bool ok) {
        if (done) done(ok);
    };
    // While another operation of the popup is pending, a claim is refused, not queued. The refusal
    // is still answered, since the row has locked itself by now.
    if (_lockedButtons || !row || !row->Quest) {
        answer(false);
        return;
    }
    const std::string tag = _config.rewardTag;
    // A quest already Rewarded is refused here too, so a repeated claim does not reach the event.
    if (row->Quest->QuestStateEnum() != EQuestState::Complete) {
        engine::Debug::LogError(engine::Format(tag + " 보상을 획득할 수 있는 상태가 아닙니다. type: {0}",
                                               detail::CurrencyLabel(row->Quest->CurrencyTypeEnum())));
        answer(false);
        return;
    }
    if (!_context || !_context->OnTryGetReward) {
        engine::Debug::LogError(tag + " 보상 획득 함수가 null 입니다.");
        answer(false);
        return;
    }
    // From here on the context has to answer: the indicator and the popup's lock are released only
    // in the callback below.
    ShowBusyIndicator();
    _lockedButtons = true;
    engine::Ref<EventView> self(this);
    _context->OnTryGetReward(row->Quest, [self, done = std::move(done)](bool ok) {
        // Outside the check on the popup, so the indicator goes away even when the popup no longer
        // exists.
        HideBusyIndicator();
        // The popup is unlocked before the row gets its answer, so it is usable again while the
        // row plays its transition.
        if (self) self->_lockedButtons = false;
        if (done) done(ok);
    });
}

}  // namespace Ashgrove::SeasonEvent::Core
