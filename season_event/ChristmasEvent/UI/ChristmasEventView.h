#pragma once
// The Christmas event's popup ("SeasonEvent/UI/ChristmasEventView"): the Snack popup's behaviour
// with Christmas texts, no close callback (the close button only hides), a start that hides the
// popup whatever the event answers, and a first-open mode that puts the start button alone in
// the middle and bounces it.
//
//   view->Show(onHide, /*firstOpen=*/false);
#include <functional>

#include "engine/ui/UI.h"
#include "season_event/ChristmasEvent/ChristmasEventManager.h"
#include "season_event/ChristmasEvent/UI/ChristmasEventQuestView.h"
#include "season_event/EventViewsCommon.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::SeasonEvent::ChristmasEvent::UI {

class ChristmasEventView_Base : public Korvane::UIv2::UIBase {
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

class ChristmasEventView final : public Core::EventView<ChristmasEventView_Base, ChristmasEventQuestView> {
public:
    static constexpr const char* kBounceState = "Bounce";

    static const Core::EventViewConfig& Configuration();
    ChristmasEventView();

    // The event object's call: the close callback is not taken.
    void Show(std::function<void()> onHideCallback, std::function<void(bool)> onCloseCallback) override;
    void Show(std::function<void()> onHideCallback, bool firstOpen);

    bool IsInFirstOpen() const { return _inFirstOpen; }

protected:
    void OnFirstOpen() override;
    void OnHiding() override;

private:
    bool _inFirstOpen = false;
    engine::Vector2 _startPosBeforeFirstOpen;
};

}  // namespace Ashgrove::SeasonEvent::ChristmasEvent::UI
