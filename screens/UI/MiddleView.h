#pragma once
// The lobby's middle bar: the entries to the event shop, the skin shop and the world ranking, one
// button per season event with its remaining time, and the four rewarded-video boosts (magnet,
// start speed, extra levels, coins). One bar per run, made on first use and kept across scene loads.
#include <functional>

#include "ads/Tidewell/Ads/AdPlacements.h"
#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/core/DateTime.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "appcore/EGameMode.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::UI {

class MiddleView_Base : public Korvane::UIv2::UIBase {
public:
    struct EventButton {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::GameObject> GO_Time;
        engine::Ref<engine::GameObject> GO_Reddot;
        engine::Ref<engine::Image> IMG_BG;
        engine::Ref<engine::Text> TMP_LeftTime;
    };
    struct ChristmasButton : EventButton {
        engine::Ref<engine::Button> BTN_Christmas;
        void Reflect(engine::FieldVisitor& v);
    };
    struct SnackButton : EventButton {
        engine::Ref<engine::Button> BTN_Snack;
        void Reflect(engine::FieldVisitor& v);
    };

    ChristmasButton CLS_ChristmasButton;
    SnackButton CLS_SnackButton;
    engine::Ref<engine::Button> BTN_Shop;
    engine::Ref<engine::Button> BTN_Skin;
    engine::Ref<engine::Button> BTN_WorldRanking;
    engine::Ref<engine::Button> BTN_Magnet;
    engine::Ref<engine::Button> BTN_Speed;
    engine::Ref<engine::Button> BTN_Level;
    engine::Ref<engine::Button> BTN_Coin;
    engine::Ref<engine::GameObject> GO_ShopReddot;
    engine::Ref<engine::GameObject> GO_WorldRankingReddot;
    engine::Ref<engine::Text> TMP_MagnetReward;
    engine::Ref<engine::Text> TMP_SpeedReward;
    engine::Ref<engine::Text> TMP_LevelReward;
    engine::Ref<engine::Text> TMP_CurrencyReward;

    void Reflect(engine::FieldVisitor& v) override;
};

class MiddleView : public MiddleView_Base {
public:
    using ERewardedPlacement = Korvane::Tidewell::Ads::ERewardedPlacement;
    using ESeasonEventType = SeasonEvent::ESeasonEventType;

    static constexpr const char* PATH = "UI/MiddleView";
    static constexpr const char* PATH_SNACK_ONBOARDING_POPUP = "UI/SnackEventOnboardingPopup";

    // The bar, made from PATH on first use and initialised; null (and an error line) when the
    // template is missing.
    static MiddleView* Instance();
    static bool HasInstance() { return _instance.get() != nullptr; }

    // The time-left badge text: "{d}d {hh}h" from whole hours (truncated); none at 0 or less.
    static bool LeftTimeText(double totalHours, std::string& out);
    // The boost placements of a mode; false for a mode without its own (the fields keep theirs).
    static bool PlacementsFor(EGameMode mode, ERewardedPlacement out[4]);

    void Init();
    void Show();
    void Hide();
    void RefreshChristmasEventTime();
    void RefreshSnackEventTime();
    void RefreshPlacement();
    void RefreshRVButtonInfo();
    void OnEventReady();
    void OnEventEnd();
    void ShowEventButton(ESeasonEventType eventType, std::function<void(engine::RectTransform*)> callback);
    // The mode of the active scene (its name), Unknown for another scene.
    static EGameMode SceneMode();
    void ShowSnackEventOnboardingPopup();
    void OnButtonEvent(engine::Button* button) override;

    bool Initiated() const { return _initiated; }
    ERewardedPlacement MagnetPlacement() const { return _magnetPm; }
    ERewardedPlacement SpeedPlacement() const { return _speedPm; }
    ERewardedPlacement LevelPlacement() const { return _levelPm; }
    ERewardedPlacement CoinPlacement() const { return _coinPm; }

    void Reflect(engine::FieldVisitor& v) override;

    ERewardedPlacement _magnetPm = ERewardedPlacement::Unknown;
    ERewardedPlacement _speedPm = ERewardedPlacement::Unknown;
    ERewardedPlacement _levelPm = ERewardedPlacement::Unknown;
    ERewardedPlacement _coinPm = ERewardedPlacement::Unknown;

private:
    void RefreshEventTime(EventButton& group, const std::function<engine::DateTime()>& endDate, bool isChristmas);
    void ShowBoost(engine::Button* button, ERewardedPlacement placement, void (*apply)());
    void OnAppleBalance(int balance);

    static inline engine::Ref<MiddleView> _instance;
    bool _initiated = false;
};

}  // namespace Ashgrove::UI
