/*
 * Keeps one popup view and reuses it across scenes. ShowPopup gets it through TryLoadView, which
 * on first use goes from settings to prefab path to instance, and then passes the view a one-shot
 * wrapper around the caller's callback. _isVisiblePopup blocks a second popup until the answer or
 * HidePopup clears it.
 */
#include "appcore/Core/UpdateNotifyHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"
#include "engine/resources/Template.h"

ENGINE_REGISTER_SETTINGS(Korvane::Core::UpdateNotifySettings, "Korvane::Core::UpdateNotifySettings");

namespace Korvane::Core {

namespace {
using engine::Debug;

// The held view: its object and the interface on it.
engine::Ref<engine::GameObject> g_viewObject;
IUpdateNotifyPopupView* g_view = nullptr;

// g_view is a raw pointer into the held object, so it is handed out only while the reference still
// holds; otherwise TryLoadView builds a new view.
IUpdateNotifyPopupView* HeldView() { return g_viewObject ? g_view : nullptr; }
}  // namespace

std::shared_ptr<UpdateNotifySettings> UpdateNotifySettings::Load() {
    return engine::Resources::Load<UpdateNotifySettings>(SettingsPath);
}

void UpdateNotifySettings::Reflect(engine::FieldVisitor& v) { v.Field("_viewPrefabPath", _viewPrefabPath); }

bool UpdateNotifyHelper::TryLoadView() {
    if (HeldView()) return true;
    auto settings = UpdateNotifySettings::Load();
    if (!settings) {
        Debug::LogError("[UpdateNorifyHelper.TryLoadView] 셋팅 로드에 실패했습니다.");
        return false;
    }
    const std::string path = settings->ViewPrefabPath();
    if (path.empty()) {
        Debug::LogError("[UpdateNorifyHelper.TryLoadView] 셋팅에 프리팹 경로가 없습니다.");
        return false;
    }
    auto prefab = engine::Resources::Load<engine::Template>(path);
    if (!prefab) {
        Debug::LogError("[UpdateNorifyHelper.TryLoadView] 뷰 프리팹 로드에 실패했습니다. 경로 : " + path);
        return false;
    }
    engine::GameObject* go = engine::Instantiate(*prefab);
    if (!go) {
        Debug::LogError("[UpdateNotifyHelper.TryLoadView] 뷰 생성에 실패했습니다. 경로 : " + path);
        return false;
    }
    IUpdateNotifyPopupView* view = nullptr;
    // The first component that implements the interface becomes the view.
    for (auto& c : go->components())
        if ((view = dynamic_cast<IUpdateNotifyPopupView*>(c.get()))) break;
    if (!view) {
        Debug::LogError("[UpdateNotifyHelper.TryLoadView] 뷰에서 IUpdateNotifyPopupView 를 찾지 못했습니다. 경로 : " +
                        path);
        // The instance already exists at this point and would stay in the scene unused.
        engine::Object::Destroy(go);
        return false;
    }
    g_viewObject = engine::Ref<engine::GameObject>(go);
    g_view = view;
    engine::GameObject::DontDestroyOnLoad(go);
    return true;
}

void UpdateNotifyHelper::ShowPopup(HideCallback onHideCallback) {
    if (!_isVisiblePopup && TryLoadView()) {
        _isVisiblePopup = true;
        // Shared, so all copies of the lambda see the same callback and a second answer finds it
        // empty.
        auto pending = std::make_shared<HideCallback>(std::move(onHideCallback));
        HeldView()->Show([pending](EResult result) {
            auto cb = std::move(*pending);
            *pending = nullptr;
            // The flag is still set while the callback runs, so a ShowPopup made from inside it is
            // answered with NotNow.
            if (cb) cb(result);
            _isVisiblePopup = false;
        });
        return;
    }
    if (onHideCallback) onHideCallback(EResult::NotNow);
}

void UpdateNotifyHelper::HidePopup() {
    if (!_isVisiblePopup) return;
    if (auto* view = HeldView()) view->Hide();
    // Cleared even when the view object is gone, or no later popup could show.
    _isVisiblePopup = false;
}

void UpdateNotifyHelper::ResetStatics() {
    if (g_viewObject) engine::Object::DestroyImmediate(g_viewObject.get());
    g_viewObject.reset();
    g_view = nullptr;
    _isVisiblePopup = false;
}

}  // namespace Korvane::Core
