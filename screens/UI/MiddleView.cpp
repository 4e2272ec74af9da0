/*
 * Drives the lobby's middle bar: the shop, skin and ranking buttons, two season-event buttons with
 * time left and red dots, and four boosts paid for by watching an ad. Instance loads the view
 * once, keeps it across scene loads and calls Init, whose listeners update the red dots between
 * shows; Show reads the current state again. The scene's name gives the mode, the mode gives the
 * ad placements, and a later press uses the stored placement. Other screens are reached through
 * LobbyLinks, whose entries may be unset and are tested before use.
 */
#include "screens/UI/MiddleView.h"

#include <cmath>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/Helper.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/SoundManager.h"
#include "screens/UI/LobbyLinks.h"
#include "screens/UI/TopView.h"
#include "toolkit/Util/ObjectUtil.h"
#include "toolkit/Util/SimpleLoading.h"

namespace Ashgrove::UI {

using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::SubCategory;
using SeasonEvent::ECurrencyType;

ENGINE_REGISTER_COMPONENT(MiddleView, "Ashgrove::UI::MiddleView");

namespace {

// The shared fields are split over two helpers, and each event group reflects its own button
// between them.
template <class Group>
void ReflectGroup(engine::FieldVisitor& v, Group& g) {
    v.Field("GO_Self", g.GO_Self);
    v.Field("RTF_Self", g.RTF_Self);
}
void ReflectRest(engine::FieldVisitor& v, MiddleView_Base::EventButton& g) {
    v.Field("GO_Time", g.GO_Time);
    v.Field("GO_Reddot", g.GO_Reddot);
    v.Field("IMG_BG", g.IMG_BG);
    v.Field("TMP_LeftTime", g.TMP_LeftTime);
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
void SetActive(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* x = b.get()) x->gameObject()->SetActive(on);
}
int AppleBalance() { return LobbyLinks::GetCurrencyValue ? LobbyLinks::GetCurrencyValue(ECurrencyType::Apple) : 0; }
// The onboarding has to be done before the owner is even asked, so a new player sees no event
// button from Show, live event or not.
bool EventShown(const LobbyLinks::SeasonEventLink& e) {
    return UserData::Onboarding_Done && e.IsLiveOrInEarningReward && e.IsLiveOrInEarningReward();
}
// A balance equal to the price is enough: price 5 and balance 5 give true, balance 4 gives false.
// With no price link the answer is false, which keeps the red dot off.
bool CanAfford(const LobbyLinks::SeasonEventLink& e, int balance) {
    return e.PriceOfEventGameStart && balance >= e.PriceOfEventGameStart();
}

}  // namespace

void MiddleView_Base::ChristmasButton::Reflect(engine::FieldVisitor& v) {
    ReflectGroup(v, *this);
    v.Field("BTN_Christmas", BTN_Christmas);
    ReflectRest(v, *this);
}
void MiddleView_Base::SnackButton::Reflect(engine::FieldVisitor& v) {
    ReflectGroup(v, *this);
    v.Field("BTN_Snack", BTN_Snack);
    ReflectRest(v, *this);
}

void MiddleView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("CLS_ChristmasButton", CLS_ChristmasButton);
    v.Field("CLS_SnackButton", CLS_SnackButton);
    v.Field("BTN_Shop", BTN_Shop);
    v.Field("BTN_Skin", BTN_Skin);
    v.Field("BTN_WorldRanking", BTN_WorldRanking);
    v.Field("BTN_Magnet", BTN_Magnet);
    v.Field("BTN_Speed", BTN_Speed);
    v.Field("BTN_Level", BTN_Level);
    v.Field("BTN_Coin", BTN_Coin);
    v.Field("GO_ShopReddot", GO_ShopReddot);
    v.Field("GO_WorldRankingReddot", GO_WorldRankingReddot);
    v.Field("TMP_MagnetReward", TMP_MagnetReward);
    v.Field("TMP_SpeedReward", TMP_SpeedReward);
    v.Field("TMP_LevelReward", TMP_LevelReward);
    v.Field("TMP_CurrencyReward", TMP_CurrencyReward);
}

void MiddleView::Reflect(engine::FieldVisitor& v) {
    MiddleView_Base::Reflect(v);
    v.Field("_magnetPm", _magnetPm);
    v.Field("_speedPm", _speedPm);
    v.Field("_levelPm", _levelPm);
    v.Field("_coinPm", _coinPm);
}

// Creates the view on the first call and returns the same one while it exists. A failed load is
// logged and not remembered, so the next call tries again.
MiddleView* MiddleView::Instance() {
    if (MiddleView* v = _instance.get()) return v;
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<MiddleView>(PATH, nullptr);
    if (!view) {
        engine::Debug::LogError(std::string("MiddleView ") + PATH + "에 프리팹이 없습니다.");
        return nullptr;
    }
    // The view has to outlive the scene it was created in; otherwise a scene change would destroy
    // it together with the state set up by Init.
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    // Stored before Init runs, so a call to Instance from within Init would find this view instead
    // of loading a second one.
    _instance = view;
    view->Init();
    return view;
}

// Looks the active scene's name up among the names of EGameMode, so a scene has to be named
// exactly like its mode. No scene, or a name that is not in the enum, gives Unknown, for which
// PlacementsFor has no placements.
EGameMode MiddleView::SceneMode() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return EGameMode::Unknown;
    long long value = 0;
    if (const auto* names = engine::FindEnumNames(std::type_index(typeid(EGameMode))))
        if (names->ValueOf(scene->name(), value)) return static_cast<EGameMode>(value);
    return EGameMode::Unknown;
}

// Cuts off the part hour, then splits the rest into days and hours: 49.5 becomes 49 and reads "2d
// 01h". The last hour still counts as time left, so 0.5 reads "0d 00h". At zero or below it
// returns false and leaves `out` untouched.
bool MiddleView::LeftTimeText(double totalHours, std::string& out) {
    if (totalHours <= 0) return false;
    const int h = static_cast<int>(totalHours);  // toward zero
    out = engine::Format("{0}d {1:D2}h", h / 24, h % 24);
    return true;
}

// Fills `out` in the order magnet, speed, level, coins, which RefreshPlacement relies on when it
// reads the slots by index. For other modes it returns false and writes nothing.
bool MiddleView::PlacementsFor(EGameMode mode, ERewardedPlacement out[4]) {
    using R = ERewardedPlacement;
    switch (mode) {
        case EGameMode::Main:
            out[0] = R::Boost_Magnet, out[1] = R::Boost_Speed, out[2] = R::Boost_Level, out[3] = R::Boost_Coins;
            return true;
        case EGameMode::Christmas:
            out[0] = R::Christmas_Boost_Magnet, out[1] = R::Christmas_Boost_Speed, out[2] = R::Christmas_Boost_Level,
            out[3] = R::Christmas_Boost_Coins;
            return true;
        case EGameMode::Snack:
            out[0] = R::Snack_Boost_Magnet, out[1] = R::Snack_Boost_Speed, out[2] = R::Snack_Boost_Level,
            out[3] = R::Snack_Boost_Coins;
            return true;
        default: return false;
    }
}

// One balance is checked against both prices: with Christmas at 3, Snack at 5 and a balance of 4,
// only the Christmas dot lights up.
void MiddleView::OnAppleBalance(int balance) {
    SetActive(CLS_ChristmasButton.GO_Reddot, CanAfford(LobbyLinks::Christmas, balance));
    SetActive(CLS_SnackButton.GO_Reddot, CanAfford(LobbyLinks::Snack, balance));
}

void MiddleView::Init() {
    // The listeners are not removed in this class, so a second pass would register each of them
    // twice.
    if (_initiated) return;
    // The listeners hold a Ref and test it on each call, because they can outlast the view; a raw
    // pointer would dangle.
    engine::Ref<MiddleView> self(this);
    if (LobbyLinks::RegistWorldRankingReddot)
        LobbyLinks::RegistWorldRankingReddot([self](bool on) {
            if (auto* v = self.get()) SetActive(v->GO_WorldRankingReddot, on);
        });
    if (LobbyLinks::RegistOnChangeRVCount)
        LobbyLinks::RegistOnChangeRVCount([self](int count) {
            // Until the onboarding is done the shop's dot stays off here, whatever the count.
            if (auto* v = self.get()) SetActive(v->GO_ShopReddot, UserData::Onboarding_Done && count > 0);
        });
    if (LobbyLinks::RegistOnChangedCurrency)
        LobbyLinks::RegistOnChangedCurrency(ECurrencyType::Apple, [self](ECurrencyType, int balance) {
            if (auto* v = self.get()) v->OnAppleBalance(balance);
        });
    _initiated = true;
}

// Updates one event's time label from its end date. An unset end date counts as 0 hours and is
// handled like an event that has run out: the label is hidden. In that case the Christmas group
// also loses its red dot, while the Snack group's dot is left as it was.
void MiddleView::RefreshEventTime(EventButton& group, const std::function<engine::DateTime()>& endDate,
                                  bool isChristmas) {
    const double hours = endDate ? (endDate() - engine::Clock::Now()).TotalHours() : 0.0;
    std::string text;
    if (!LeftTimeText(hours, text)) {
        SetActive(group.GO_Time, false);
        if (isChristmas) SetActive(group.GO_Reddot, false);
        return;
    }
    SetActive(group.GO_Time, true);
    if (auto* t = group.TMP_LeftTime.get()) t->SetText(text);
}

void MiddleView::RefreshChristmasEventTime() { RefreshEventTime(CLS_ChristmasButton, LobbyLinks::Christmas.LiveUntil, true); }
void MiddleView::RefreshSnackEventTime() { RefreshEventTime(CLS_SnackButton, LobbyLinks::Snack.LiveUntil, false); }

// Brings the whole bar up to date before making it visible. The affordability checks come after
// the time refresh, so for an event button that is shown they decide the final state of its red
// dot.
void MiddleView::Show() {
    RefreshChristmasEventTime();
    RefreshSnackEventTime();
    const int apples = AppleBalance();
    // The owner's answer also covers the reward period, so a button can be shown while its time
    // label is already hidden.
    if (EventShown(LobbyLinks::Christmas)) {
        SetActive(CLS_ChristmasButton.GO_Self, true);
        SetActive(CLS_ChristmasButton.GO_Reddot, CanAfford(LobbyLinks::Christmas, apples));
    } else {
        SetActive(CLS_ChristmasButton.GO_Self, false);
    }
    if (EventShown(LobbyLinks::Snack)) {
        SetActive(CLS_SnackButton.GO_Self, true);
        SetActive(CLS_SnackButton.GO_Reddot, CanAfford(LobbyLinks::Snack, apples));
    } else {
        SetActive(CLS_SnackButton.GO_Self, false);
    }
    SetActive(GO_WorldRankingReddot,
              LobbyLinks::IsWorldRankingRewardClaimable && LobbyLinks::IsWorldRankingRewardClaimable());
    // ShowBoost hides a boost's button once its reward is earned; each Show offers all four again.
    SetActive(BTN_Magnet, true);
    SetActive(BTN_Speed, true);
    SetActive(BTN_Level, true);
    SetActive(BTN_Coin, true);
    // The view survives scene changes, so the placements must be picked again for the scene it is
    // now shown in.
    RefreshPlacement();
    RefreshRVButtonInfo();
    gameObject()->SetActive(true);
}

void MiddleView::Hide() { gameObject()->SetActive(false); }

void MiddleView::RefreshPlacement() {
    ERewardedPlacement p[4];
    // In a mode without placements the previous ones stay in force.
    if (!PlacementsFor(SceneMode(), p)) return;
    _magnetPm = p[0];
    _speedPm = p[1];
    _levelPm = p[2];
    _coinPm = p[3];
}

// Writes the amounts from RVRewardManager onto the boost buttons, so the labels follow the values
// kept there. A speed bonus of 1.5 reads "x1.5" and a level bonus of 3 reads "+3".
void MiddleView::RefreshRVButtonInfo() {
    if (auto* t = TMP_MagnetReward.get()) t->SetText(engine::Format("{0} sec", RVRewardManager::MagnetSec));
    if (auto* t = TMP_SpeedReward.get()) t->SetText(engine::Format("x{0:N1}", RVRewardManager::BonusSpeed));
    if (auto* t = TMP_LevelReward.get()) t->SetText(engine::Format("+{0}", RVRewardManager::BonusLevel));
    if (auto* t = TMP_CurrencyReward.get()) t->SetText("+" + Helper::GetStandardValue(RVRewardManager::BonusCoin));
}

// Hides the menu and event buttons only; the four boost buttons keep whatever state they had.
void MiddleView::OnEventReady() {
    SetActive(BTN_Shop, false);
    SetActive(BTN_Skin, false);
    SetActive(BTN_WorldRanking, false);
    SetActive(CLS_ChristmasButton.GO_Self, false);
    SetActive(CLS_SnackButton.GO_Self, false);
}

void MiddleView::OnEventEnd() {
    SetActive(BTN_Shop, true);
    SetActive(BTN_Skin, true);
    SetActive(BTN_WorldRanking, true);
    SetActive(CLS_ChristmasButton.GO_Self, true);
    SetActive(CLS_SnackButton.GO_Self, true);
}

// Reveals one event's button and passes its background's rectangle to the callback, for instance
// to highlight it. The callback gets null when the group has no background image, and does not run
// at all for a type other than Snack or Christmas.
void MiddleView::ShowEventButton(ESeasonEventType eventType, std::function<void(engine::RectTransform*)> callback) {
    EventButton* group = eventType == ESeasonEventType::Snack       ? static_cast<EventButton*>(&CLS_SnackButton)
                         : eventType == ESeasonEventType::Christmas ? static_cast<EventButton*>(&CLS_ChristmasButton)
                                                                    : nullptr;
    if (!group) return;
    SetActive(group->GO_Self, true);
    SetActive(GO_ShopReddot, true);
    if (callback) callback(group->IMG_BG ? group->IMG_BG->rectTransform() : nullptr);
}

// Opens the Snack onboarding popup under this view once the fade is over. The work sits in `then`,
// which holds a Ref to the view because the view could disappear while the fade runs.
void MiddleView::ShowSnackEventOnboardingPopup() {
    engine::Ref<MiddleView> self(this);
    auto then = [self] {
        MiddleView* v = self.get();
        if (!v) return;
        auto prefab = engine::Resources::Load<engine::Template>(PATH_SNACK_ONBOARDING_POPUP);
        engine::GameObject* popup = prefab ? Korvane::Util::ObjectUtil::Instantiate(prefab, v->transform()) : nullptr;
        if (!popup) {
            engine::Debug::LogError(std::string("ShowEventOnboarding ") + PATH_SNACK_ONBOARDING_POPUP +
                                    "에 프리팹이 없습니다.");
            return;
        }
        // The top bar is hidden only once the popup exists, so a missing prefab leaves the bar on
        // screen. The close handler below brings it back.
        if (auto* top = TopView::Instance()) top->Hide();
        engine::Transform* target = v->CLS_SnackButton.RTF_Self.get();
        if (LobbyLinks::SetSnackOnboardingCloseInfo)
            LobbyLinks::SetSnackOnboardingCloseInfo(popup, target, [] {
                if (auto* top = TopView::Instance()) top->Show();
            });
    };
    if (LobbyLinks::DoFade) LobbyLinks::DoFade(0.5f, false, then);
    else then();
}

// Plays a rewarded ad and grants the boost through `apply` if the reward was earned. IsShowing is
// a lock shared by all boosts: it is taken before the ad is requested, so a second press on this
// or another boost button is ignored until the result arrives.
void MiddleView::ShowBoost(engine::Button* button, ERewardedPlacement placement, void (*apply)()) {
    if (RVRewardManager::IsShowing) return;
    RVRewardManager::IsShowing = true;
    engine::Ref<engine::Button> pressed(button);
    AdsHelper::RewardedVideo::Show(placement, [pressed, apply](bool earned) {
        if (earned) {
            Korvane::Util::SimpleLoading::ShowPartsOfScreen();
            apply();
            // The button goes away after a reward, so the same boost can't be taken again until
            // Show brings it back. An ad without a reward leaves it in place for another try.
            if (auto* b = pressed.get()) b->gameObject()->SetActive(false);
            AnalyticsHelper::SendDesignEvent(SceneMode(), SubCategory::RVVC);
        }
        // Runs with or without a reward. If the lock were released only on success, one cancelled
        // ad would block every later boost press.
        Korvane::Util::SimpleLoading::HidePartsOfScreen();
        RVRewardManager::IsShowing = false;
    });
}

// Routes a press by comparing the button with each known one. The click sound comes first, so it
// plays even for a button that matches nothing here.
void MiddleView::OnButtonEvent(engine::Button* button) {
    if (auto* sound = SoundManager::Instance()) sound->PlayButtonClick();
    if (!button) return;
    if (button == BTN_Shop.get()) {
        if (LobbyLinks::ShowShop) LobbyLinks::ShowShop(nullptr, false);
    } else if (button == BTN_WorldRanking.get()) {
        if (LobbyLinks::ShowWorldRanking) LobbyLinks::ShowWorldRanking(nullptr);
    } else if (button == BTN_Skin.get()) {
        if (LobbyLinks::ShowSkinShop) LobbyLinks::ShowSkinShop(nullptr);
    } else if (button == CLS_ChristmasButton.BTN_Christmas.get()) {
        if (LobbyLinks::Christmas.ShowPopup) LobbyLinks::Christmas.ShowPopup(nullptr, nullptr);
    } else if (button == CLS_SnackButton.BTN_Snack.get()) {
        // Counted before the popup opens, so anything the popup reads from UserData already
        // includes this visit.
        UserData::Snack_Visit_Count += 1;
        if (LobbyLinks::Snack.ShowPopup)
            LobbyLinks::Snack.ShowPopup(nullptr, [](bool start) { AnalyticsHelper::SendCustomEventSnackEventExit(start); });
        AnalyticsHelper::SendCustomEventSnackEventEnter();
    } else if (button == BTN_Magnet.get()) {
        // The placement is the one stored by the last RefreshPlacement, not looked up at the
        // press; the function pointer names the reward to apply.
        ShowBoost(button, _magnetPm, &RVRewardManager::ActiveMagnet);
    } else if (button == BTN_Speed.get()) {
        ShowBoost(button, _speedPm, &RVRewardManager::ActiveBonusSpeed);
    } else if (button == BTN_Level.get()) {
        ShowBoost(button, _levelPm, &RVRewardManager::AddLevel);
    } else if (button == BTN_Coin.get()) {
        ShowBoost(button, _coinPm, &RVRewardManager::GetCoin);
    }
}

}  // namespace Ashgrove::UI
