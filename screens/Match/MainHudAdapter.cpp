/*
 * Builds the main-mode HUD and answers its questions about the match. Install registers the
 * factory, Create loads the view, and LinkSource fills InGameSource with functions that look up
 * the manager whenever the HUD asks. The remaining methods forward main-mode calls to the view.
 */
#include "screens/Match/MainHudAdapter.h"

#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/IngameManager_Main.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/InGameView_Main.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove {

std::unique_ptr<IMainMatchView> MainHudAdapter::Create(IngameManager* manager, const char* path) {
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::InGameView_Main>(path, nullptr);
    if (!view) return nullptr;
    auto adapter = std::make_unique<MainHudAdapter>();
    adapter->_view = engine::Ref<UI::InGameView_Main>(view);

    LinkSource(manager);
    return adapter;
}

void MainHudAdapter::Install() {
    // Instance is read when a match asks for its HUD, not at start-up, so the manager of that
    // moment is used.
    IngameManager_Main::CreateView = [] {
        return Create(IngameManager::Instance(), IngameManager_Main::PATH_INGAMEVIEW);
    };
}

// Replaces these entries in the current InGameSource, so the last manager linked is the one the
// HUD reads. The functions keep a Ref and resolve it on each call; with no manager or player they
// report false, a zero position or rank 0.
void MainHudAdapter::LinkSource(IngameManager* manager) {
    engine::Ref<engine::Behaviour> ref(manager);
    auto get = [ref]() { return dynamic_cast<IngameManager*>(ref.get()); };
    UI::InGameSource& src = UI::InGameSource::Current();
    src.HasPlayer = [get] { return get() && get()->Player(); };
    src.PlayerHeadPosition = [get] {
        IngameManager* m = get();
        IMatchPlayer* p = m ? m->Player() : nullptr;
        return p && p->HeadTF() ? p->HeadTF()->position() : engine::Vector3{0, 0, 0};
    };
    src.PlayerRank = [get] {
        IngameManager* m = get();
        return m && m->Player() ? m->Player()->Rank() : 0;
    };
    // Writes `out` only when it returns true; a missing or inactive crown leaves the caller's
    // value untouched.
    src.CrownPosition = [get](engine::Vector3& out) {
        IngameManager* m = get();
        engine::Transform* crown = m ? m->CrownTransfrom() : nullptr;
        if (!crown || !crown->gameObject()->activeInHierarchy()) return false;
        out = crown->position();
        return true;
    };
    src.SceneMode = [] { return GameStateManager::Mode(); };
}

void MainHudAdapter::SetBossLevel(int level) {
    if (_view) _view->SetBossLevel(level);
}
void MainHudAdapter::RefreshGameTime(float leftTime) {
    if (_view) _view->RefreshGameTime(leftTime);
}
// With no view to ask the player, noRevive runs at once, so a match waiting for an answer still
// gets one.
void MainHudAdapter::ShowReviveView(Action onRevive, Action noRevive) {
    if (_view)
        _view->ShowReviveView(std::move(onRevive), std::move(noRevive));
    else if (noRevive)
        noRevive();
}
// Runs the callback directly when the view is gone, so whatever waits on it is not left hanging.
void MainHudAdapter::ShowTimeOver(Action callback) {
    if (_view)
        _view->ShowTimeOver(std::move(callback));
    else if (callback)
        callback();
}

}  // namespace Ashgrove
