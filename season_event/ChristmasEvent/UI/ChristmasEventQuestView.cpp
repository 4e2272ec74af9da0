/*
 * Binds the shared quest-row template, Core::EventQuestView, to the Christmas row's parts, texts
 * and update callback; the row's behaviour comes from that template.
 */
#include "season_event/ChristmasEvent/UI/ChristmasEventQuestView.h"

#include "engine/resources/ComponentRegistry.h"
#include "season_event/ChristmasEvent/ChristmasEventManager.h"

namespace Ashgrove::SeasonEvent::ChristmasEvent::UI {

ENGINE_REGISTER_COMPONENT(ChristmasEventQuestView, "Ashgrove::SeasonEvent::ChristmasEvent::UI::ChristmasEventQuestView");

namespace {
// A captureless wrapper, so the config can hold a plain function pointer; the manager is looked up
// when it is called, not during static initialisation.
void UpdateChristmasEvent() { ChristmasEventManager::Instance().UpdateEvent(); }

const Core::QuestViewConfig kConfig{
    "ChristmasEventQuestView",
    "onTryGetReward 가 null 입니다.",
    "old: {0} {1},  new: {2} {3}",
    &UpdateChristmasEvent,
};
}  // namespace

void ChristmasEventQuestView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("CLS_NotRewarded", CLS_NotRewarded);
    v.Field("CLS_Rewarded", CLS_Rewarded);
}

const Core::QuestViewConfig& ChristmasEventQuestView::Configuration() { return kConfig; }

ChristmasEventQuestView::ChristmasEventQuestView() : Core::EventQuestView<ChristmasEventQuestView_Base>(kConfig) {}

}  // namespace Ashgrove::SeasonEvent::ChristmasEvent::UI
