/*
 * Passes the match manager's HUD calls on to the season-event view and turns match snakes into the
 * plain records that view draws. Create builds the view, links the shared match source and then
 * adds the event item tally to it. The view is held through a Ref, so once it is gone the
 * forwarded calls do nothing.
 */
#include "gameplay/Match/EventHudAdapter.h"

#include "gameplay/IngameManager.h"
#include "gameplay/Match/MainHudAdapter.h"
#include "gameplay/Player.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/InGameView_SeasonEvent.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove {

namespace {
// Copies name, level and player flag, so the view keeps no pointer to a snake. A null snake, such
// as an empty place among the three rankers, gives a default record.
UI::HudSnake ToHud(IMatchSnake* s) {
    UI::HudSnake h;
    if (!s) return h;
    if (engine::GameObject* go = s->SnakeObject()) h.name = go->name();
    h.level = s->Level();
    h.isPlayer = s->IsPlayer();
    return h;
}
}  // namespace

std::unique_ptr<IEventMatchView> EventHudAdapter::Create(IngameManager* manager, const char* path) {
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::InGameView_SeasonEvent>(path, nullptr);
    // Returns before the shared match source is touched, so a missing template leaves that source
    // as it was.
    if (!view) return nullptr;
    auto adapter = std::make_unique<EventHudAdapter>();
    adapter->_view = engine::Ref<UI::InGameView_SeasonEvent>(view);

    MainHudAdapter::LinkSource(manager);
    // The source is global and can outlive this manager, so the closure holds a Ref and looks the
    // manager up on each call; without a manager or a Player it returns an empty map.
    engine::Ref<engine::Behaviour> ref(manager);
    UI::InGameSource::Current().PlayerEventItemCounts = [ref] {
        std::map<int, int> counts;
        auto* m = dynamic_cast<IngameManager*>(ref.get());
        if (auto* player = m ? dynamic_cast<Player*>(m->Player()) : nullptr)
            for (const auto& [type, count] : player->EventItemCountDict()) counts[static_cast<int>(type)] = count;
        return counts;
    };
    return adapter;
}

void EventHudAdapter::Init() {
    if (_view) _view->Init();
}
void EventHudAdapter::Show() {
    if (_view) _view->Show();
}
void EventHudAdapter::Hide() {
    if (_view) _view->Hide();
}
void EventHudAdapter::StartNavigate() {
    if (_view) _view->StartNavigate();
}
void EventHudAdapter::StopNavigate() {
    if (_view) _view->StopNavigate();
}
void EventHudAdapter::OnEnd() {
    if (_view) _view->OnEnd();
}
void EventHudAdapter::ShowEndView(float delayTime, bool showShadow) {
    if (_view) _view->ShowEndView(delayTime, showShadow);
}
void EventHudAdapter::RefreshBuffValue(EAbilityType type, int value) {
    if (_view) _view->RefreshBuffValue(type, value);
}
void EventHudAdapter::RefreshRanking(IMatchSnake* player, const std::array<IMatchSnake*, 3>& rankers) {
    if (_view) _view->RefreshRanking(ToHud(player), {ToHud(rankers[0]), ToHud(rankers[1]), ToHud(rankers[2])});
}
void EventHudAdapter::RefreshPlayerRank(IMatchSnake* player, int rank) {
    if (_view) _view->RefreshPlayerRank(ToHud(player), rank);
}
void EventHudAdapter::RefreshAliveSnakeCount(int count) {
    if (_view) _view->RefreshAliveSnakeCount(count);
}
engine::Vector3 EventHudAdapter::GetScreenPosition(const engine::Vector3& position) {
    // With the view gone the caller gets the canvas origin, which cannot be told apart from a real
    // position there.
    return _view ? _view->GetScreenPosition(position) : engine::Vector3{0, 0, 0};
}
void EventHudAdapter::OnStartDelay() {
    if (_view) _view->OnStartDelay();
}
void EventHudAdapter::OnEndDelay() {
    if (_view) _view->OnEndDelay();
}

}  // namespace Ashgrove
