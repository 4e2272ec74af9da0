/*
 * Binds the shared quest row to the Snack event by giving it the Snack texts and a way to refresh
 * the event's quests.
 */
#include "season_event/SnackEvent/UI/SnackEventQuestView.h"

#include "engine/resources/ComponentRegistry.h"
#include "season_event/SnackEvent/SnackEventManager.h"

namespace Ashgrove::SeasonEvent::SnackEvent {

ENGINE_REGISTER_COMPONENT(SnackEventQuestView, "Ashgrove::SeasonEvent::SnackEvent::SnackEventQuestView");

namespace {
// Looks the event up at each call, so setting up the configuration doesn't create it.
void UpdateSnackEvent() { SnackEventManager::Instance().UpdateEvent(); }

const Core::QuestViewConfig kConfig{
    "SnackEventQuestView",
    "onTryGetReward가 null 입니다.",
    "old: {0} {1}, new: {2} {3}",
    &UpdateSnackEvent,
};
}  // namespace

void SnackEventQuestView_Base::Reflect(engine::FieldVisitor& v) {
    // These names are the keys for the serialized fields, so renaming one means changing the
    // stored data too.
    v.Field("CLS_NotRewarded", CLS_NotRewarded);
    v.Field("CLS_Rewarded", CLS_Rewarded);
}

const Core::QuestViewConfig& SnackEventQuestView::Configuration() { return kConfig; }

SnackEventQuestView::SnackEventQuestView() : Core::EventQuestView<SnackEventQuestView_Base>(kConfig) {}

}  // namespace Ashgrove::SeasonEvent::SnackEvent
