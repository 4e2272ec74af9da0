/*
 * Keeps the lists behind the frame passes: behaviours to update, behaviours awaiting Start,
 * objects due for destruction and live game objects. RunStarts must come before RunUpdates in a
 * frame for a new behaviour to be updated in that frame, since both update passes skip behaviours
 * whose started_ is unset. Removing from the update list leaves a null hole that is closed after a
 * pass, so indexes hold while callbacks enable or disable behaviours.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct State {
    std::vector<Behaviour*> updates;
    size_t holes = 0;
    std::vector<Ref<Behaviour>> starts;
    struct Pending {
        Ref<Object> obj;
        double due;  // scaled time; 0 = this frame
    };
    std::vector<Pending> destroys;
    std::unordered_set<GameObject*> live;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void World::QueueStart(Behaviour* b) {
    b->startQueued_ = true;
    S().starts.emplace_back(b);
}

void World::AddToUpdate(Behaviour* b) {
    if (b->updateSlot_ >= 0) return;
    b->updateSlot_ = static_cast<int>(S().updates.size());
    S().updates.push_back(b);
}

void World::RemoveFromUpdate(Behaviour* b) {
    if (b->updateSlot_ < 0) return;
    S().updates[static_cast<size_t>(b->updateSlot_)] = nullptr;
    b->updateSlot_ = -1;
    S().holes++;
}

void World::RunStarts() {
    // Starts may enable further behaviours; they start in the same pass.
    auto& starts = S().starts;
    // Indexed, with the size read anew, because Start may append and move the vector's storage.
    for (size_t i = 0; i < starts.size(); ++i) {
        Behaviour* b = starts[i].get();
        if (!b) continue;
        // Cleared even when the behaviour is then skipped as inactive, so it no longer counts as
        // queued and can be queued again.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
    starts.clear();
}

void World::CompactUpdates() {
    auto& st = S();
    if (st.holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < st.updates.size(); ++r) {
        Behaviour* b = st.updates[r];
        if (!b) continue;
        // The slot must follow the move: with [A, null, B], B goes from slot 2 to 1, and
        // RemoveFromUpdate would otherwise blank the wrong entry.
        b->updateSlot_ = static_cast<int>(w);
        st.updates[w++] = b;
    }
    st.updates.resize(w);
    st.holes = 0;
}

void World::RunUpdates() {
    auto& u = S().updates;
    const size_t n = u.size();  // behaviours enabled during the pass wait for their Start
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = u[i];
        if (b && b->started_) b->Update();
    }
    CompactUpdates();
}

void World::RunLateUpdates() {
    auto& u = S().updates;
    const size_t n = u.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = u[i];
        if (b && b->started_) b->LateUpdate();
    }
    CompactUpdates();
}

void World::RequestDestroy(Object* obj, float delay) {
    if (!obj) return;
    obj->destroyRequested_ = true;
    // At time 10 a delay of 2 is due at 12; zero or negative is stored as 0 and so is due at the
    // next RunDestroys. Scaled time means a time scale of 0 holds delayed ones back.
    S().destroys.push_back({Ref<Object>(obj), delay > 0 ? Time::timeAsDouble() + delay : 0.0});
}

void World::RunDestroys() {
    auto& d = S().destroys;
    if (d.empty()) return;
    // Destroy callbacks may request more destroys; those wait for the next frame.
    std::vector<State::Pending> now;
    std::vector<State::Pending> later;
    const double t = Time::timeAsDouble();
    for (auto& p : d) (p.due <= t ? now : later).push_back(std::move(p));
    // Put back before any callback runs, so that new requests append to this list and not to the
    // one being walked.
    d = std::move(later);
    for (auto& p : now)
        if (Object* o = p.obj.get()) World::DestroyNow(o);
}

void World::DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    obj->DestroyNow();
}

void World::ForEachRoot(const std::function<void(GameObject*)>& fn) {
    auto visit = [&](Scene* s) {
        if (!s) return;
        auto roots = s->roots();  // copy: callbacks may move roots
        for (Transform* t : roots) fn(t->gameObject());
    };
    visit(SceneManager::GetActiveScene());
    visit(SceneManager::PersistentScene());
}

void World::ForEachBehaviour(const std::function<void(Behaviour*)>& fn, bool activeOnly) {
    // Gathered as Refs before the first call, so a behaviour destroyed by an earlier callback is
    // skipped.
    std::vector<Ref<Behaviour>> all;
    ForEachRoot([&](GameObject* root) {
        std::vector<Behaviour*> found;
        root->GetComponentsInChildren<Behaviour>(found, true);
        for (Behaviour* b : found)
            if (!activeOnly || b->isActiveAndEnabled()) all.emplace_back(b);
    });
    for (auto& r : all)
        if (Behaviour* b = r.get()) fn(b);
}

void World::BroadcastPause(bool paused) {
    ForEachBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}
void World::BroadcastFocus(bool focused) {
    ForEachBehaviour([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}
void World::BroadcastQuit() {
    ForEachBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
}

size_t World::LiveGameObjectCount() { return S().live.size(); }
void World::Track(GameObject* go) { S().live.insert(go); }
void World::Untrack(GameObject* go) { S().live.erase(go); }

void World::Reset() {
    SceneManager::UnloadAll();
    // Objects that were never placed in a scene (suspended builds left behind) go too.
    while (!S().live.empty()) {
        // The set is read from the start each round, as destroying one root may untrack several
        // objects.
        GameObject* go = *S().live.begin();
        Transform* root = go->transform()->root();
        World::DestroyNow(root->gameObject());
    }
    Routines::Clear();
    // Cleared after the destruction, so that anything its callbacks queued is dropped too.
    S().updates.clear();
    S().holes = 0;
    S().starts.clear();
    S().destroys.clear();
}

}  // namespace engine
