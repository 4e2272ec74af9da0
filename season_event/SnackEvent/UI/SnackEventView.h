#pragma once
// The Snack event's popup ("SeasonEvent/UI/SnackEventView"): the time left, one row per quest,
// the start button with the entry price and the rewarded-ad bonus. Made once by the event object
// (SnackEventManager::ViewFactory, see season_event/EventViews.h) and kept across scene loads.
//
//   view->Init(quests, adsWatchingInfo, periodInst, context);     // once
//   view->Show(onHide, [](bool started) { ... });               // false: closed, true: match starts
#include "engine/ui/UI.h"
#include "season_event/EventViewsCommon.h"
#include "season_event/SnackEvent/SnackEventManager.h"
#include "season_event/SnackEvent/UI/SnackEventQuestView.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::SeasonEvent::SnackEvent {

class SnackEventView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_Close;
    engine::Ref<engine::Button> BTN_Start;
    engine::Ref<engine::Button> BTN_Ads;
    engine::Ref<engine::GameObject> GO_AdsDisabled;
    engine::Ref<engine::Image> IMG_Dimd;
    engine::Ref<engine::Image> IMG_CostIcon;
    engine::Ref<engine::Image> IMG_BtnStartPriceBg;
    engine::Ref<engine::Image> IMG_BtnAdsRewardIcon;
    engine::Ref<engine::RectTransform> RTF_QuestBox;
    engine::Ref<engine::Text> TMP_LeftTime;
    engine::Ref<engine::Text> TMP_AdsLeftTime;
    engine::Ref<engine::Text> TMP_Message;
    engine::Ref<engine::Text> TMP_SeasonEvent;
    engine::Ref<engine::Text> TMP_BtnStartCaption;
    engine::Ref<engine::Text> TMP_Title;
    engine::Ref<engine::Text> TMP_BtnStartPrice;
    engine::Ref<engine::Text> TMP_BtnAdsRewardAmount;

    void Reflect(engine::FieldVisitor& v) override { Core::ReflectPopupParts(*this, v); }
};

namespace UI {

class SnackEventView final : public Core::EventView<SnackEventView_Base, SnackEventQuestView> {
public:
    static const Core::EventViewConfig& Configuration();
    SnackEventView();
};

}  // namespace UI
}  // namespace Ashgrove::SeasonEvent::SnackEvent
