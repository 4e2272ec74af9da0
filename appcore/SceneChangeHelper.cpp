// UserData.h comes first on purpose: its hook slots are then initialised before the hook
// installed at the bottom of this file.
#include "appcore/UserData.h"

#include "appcore/SceneChangeHelper.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove {

void SceneChangeHelper::OnChangeScene::AddListener(Key key, std::function<void()> fn) {
    // The event cannot look a callable up by function, so the token it returns is kept beside the
    // key. Adding the same function twice stores two pairs.
    const engine::EventToken token = event_.Add(std::move(fn));
    keys_.emplace_back(std::move(key), token);
}

bool SceneChangeHelper::OnChangeScene::RemoveListener(const Key& key) {
    bool removed = false;
    for (const auto& [k, token] : keys_)
        if (k == key) removed = event_.Remove(token) || removed;
    // The pairs go only after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(keys_, [&key](const auto& entry) { return entry.first == key; });
    return removed;
}

void SceneChangeHelper::OnChangeScene::RemoveAllListeners() {
    // The event and the key list must be emptied together, or stale tokens would remain.
    event_.Clear();
    keys_.clear();
}

void SceneChangeHelper::OnChangeScene::Invoke() { event_.Invoke(); }

SceneChangeHelper::OnChangeScene& SceneChangeHelper::ChangeEvent() {
    // Built on first use, so listeners can be added during static initialisation.
    static OnChangeScene onChangeScene;
    return onChangeScene;
}

std::string SceneChangeHelper::SceneNameOf(EGameMode mode) {
    const long long value = static_cast<long long>(mode);
    if (const engine::EnumNames* names = engine::FindEnumNames(std::type_index(typeid(EGameMode))))
        if (const std::string* name = names->NameOf(value)) return *name;
    // A value of 7 with no registered name gives "7".
    return std::to_string(value);
}

void SceneChangeHelper::LoadScene(EGameMode mode) {
    // The load itself happens after this frame, so the listeners below still see the old scene.
    engine::SceneManager::LoadScene(SceneNameOf(mode));
    ChangeEvent().Invoke();
}

void SceneChangeHelper::AddListner(Listener listner) {
    if (!listner) return;
    ChangeEvent().AddListener(KeyOf(listner), listner);
}

void SceneChangeHelper::RemoveListner(Listener listner) {
    if (!listner) return;
    ChangeEvent().RemoveListener(KeyOf(listner));
}

void SceneChangeHelper::HookUserData() {
    UserData::AddSceneChangeListener = [](UserData::SceneChangeListener l) { AddListner(l); };
    UserData::RemoveSceneChangeListener = [](UserData::SceneChangeListener l) { RemoveListner(l); };
}

namespace {
// The comma expression runs the hook during static initialisation and yields a value to store.
const bool g_userDataHooked = (SceneChangeHelper::HookUserData(), true);
}

}  // namespace Ashgrove
