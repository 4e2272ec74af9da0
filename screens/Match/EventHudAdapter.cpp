/*
 * Builds the season-event HUD and connects it to the running match. Install registers a factory
 * that the event match manager calls later; Create then loads the view, wraps it in an adapter and
 * fills the shared InGameSource.
 */
#include "screens/Match/EventHudAdapter.h"

#include "gameplay/IngameManager.h"
#include "gameplay/IngameManager_SeasonEvent.h"
#include "gameplay/Player.h"
#include "screens/Match/MainHudAdapter.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/InGameView_SeasonEvent.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove {

std::unique_ptr<IEventMatchView> EventHudAdapter::Create(IngameManager* manager, const char* path) {
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::InGameView_SeasonEvent>(path, nullptr);
    if (!view) return nullptr;
    auto adapter = std::make_unique<EventHudAdapter>();
    adapter->_view = engine::Ref<UI::InGameView_SeasonEvent>(view);

    // LinkSource sets the entries shared with the main HUD and leaves PlayerEventItemCounts alone,
    // so that one is added here. It holds a Ref, checked on each call, and gives an empty list
    // once the manager or its Player is gone.
    MainHudAdapter::LinkSource(manager);
    engine::Ref<engine::Behaviour> ref(manager);
    UI::InGameSource::Current().PlayerEventItemCounts = [ref] {
        UI::InGameSource::ItemCounts counts;
        auto* m = dynamic_cast<IngameManager*>(ref.get());
        if (auto* player = m ? dynamic_cast<Player*>(m->Player()) : nullptr)
            for (const auto& [type, count] : player->EventItemCountDict()) counts.emplace_back(static_cast<int>(type), count);
        return counts;
    };
    return adapter;
}

void EventHudAdapter::Install() {
    IngameManager_SeasonEvent::CreateView = [] {
        return Create(IngameManager::Instance(), IngameManager_SeasonEvent::PATH_INGAMEVIEW);
    };
}

void EventHudAdapter::OnStartDelay() {
    if (_view) _view->OnStartDelay();
}
void EventHudAdapter::OnEndDelay() {
    if (_view) _view->OnEndDelay();
}

}  // namespace Ashgrove
