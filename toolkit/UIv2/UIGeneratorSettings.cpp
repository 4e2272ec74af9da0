/*
 * Keeps the generator settings in one lazily loaded slot and tracks the mounted screen, and also
 * holds the non-template half of UIComponentUtil. Instance fills the slot, ResetForTests empties
 * it, and MountUI and UnmountUI set and clear a plain pointer that owns nothing.
 */
#include "toolkit/UIv2/UIGeneratorSettings.h"

#include "engine/core/Log.h"
#include "toolkit/UIv2/UIBase.h"
#include "toolkit/UIv2/UIComponentUtil.h"

namespace Korvane::UIv2 {

ENGINE_REGISTER_SETTINGS(UIGeneratorSettings, "Korvane::UIv2::UIGeneratorSettings");

namespace {
std::shared_ptr<UIGeneratorSettings>& Slot() {
    static std::shared_ptr<UIGeneratorSettings> s;
    return s;
}
}  // namespace

void TokenData::Reflect(engine::FieldVisitor& v) {
    v.Field("Key", Key);
    v.Field("ClassName", ClassName);
    v.Field("Namespace", Namespace);
}

void UIGeneratorSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("_tokenDataList", _tokenDataList);
    v.Field("_ignoreTokenList", _ignoreTokenList);
}

std::shared_ptr<UIGeneratorSettings> UIGeneratorSettings::Instance() {
    auto& s = Slot();
    if (!s) {
        // Stored straight into the slot through the reference. A failed load leaves it null, so
        // the next call tries again and logs again.
        s = engine::Resources::Load<UIGeneratorSettings>(ResourcePath);
        if (!s) engine::Debug::LogError("[SkinSettings] .");
    }
    return s;
}

// Callers that still hold the old pointer keep that object alive; the next Instance call loads
// anew.
void UIGeneratorSettings::ResetForTests() { Slot().reset(); }

bool AssignHelper::MountUI(IClickEventable* screen) {
    auto* behaviour = dynamic_cast<engine::Behaviour*>(screen);
    // A screen that is not a Behaviour has no liveness to check and is accepted. A refused screen
    // leaves the earlier mount in place.
    if (!screen || (behaviour && (!behaviour->IsAlive() || !behaviour->gameObject()))) {
        engine::Debug::LogError("[Korvane.UIv2.AssignHelper.MountUI] UI 가 null 이거나 gameobject 가 null 입니다.");
        return false;
    }
    mounted_ = screen;
    return true;
}

void AssignHelper::UnmountUI(IClickEventable* screen) {
    // The comparison keeps a late unmount of an old screen from clearing the one mounted after it.
    if (mounted_ == screen) mounted_ = nullptr;
}

IClickEventable* AssignHelper::Mounted() { return mounted_; }

engine::Transform* UIComponentUtil::FindChild(engine::Transform* transform, const std::string& path) {
    if (!transform) {
        engine::Debug::LogError("[UIv2.UIComponentUtil.FindChild] self 파라메터가 null 입니다.");
        return nullptr;
    }
    return transform->Find(path);
}

void UIComponentUtil::NotFound(const std::string& typeName, const std::string& path) {
    engine::Debug::LogError("[UIv2.UIComponentUtil.FindComponent<" + typeName + ">] 오브젝트를 찾지 못했습니다. path: " +
                            path);
}

}  // namespace Korvane::UIv2
