#pragma once
// The one way views are created: clone a template (a data template, a live object or a
// component's object), attach it under a parent, place it, and hand back the asked component.
//
//   auto* view = ObjectUtil::LoadAndInstantiate<LobbyView>("UI/LobbyView", nullptr);
//   if (!view) Debug::LogError("LobbyView UI/LobbyView에 프리팹이 없습니다.");
//
// Placement is local and applied after attaching: position, then scale, then rotation
// (defaults 0, 1 and identity). A clone that lacks the asked component is not left behind:
// a data template is refused before anything in it wakes; a live clone is deactivated and
// destroyed. Failures are error lines and a null result; nothing throws.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "toolkit/Util/PrefabLoader.h"

namespace Korvane::Util {

// Type names for log lines: a registered component's full name ("Ashgrove::UI::LobbyView"),
// otherwise the compiler's name, demangled; the short name is its part after the last "::".
std::string FullTypeName(std::type_index type);
std::string ShortTypeName(std::type_index type);

class ObjectUtil {
public:
    using Vector3 = engine::Vector3;
    using Quaternion = engine::Quaternion;

    // The core clone: the clone, or null.
    static engine::GameObject* Instantiate(const std::shared_ptr<engine::Template>& prefab, engine::Transform* parent,
                                           const Vector3& pos = Vector3::zero(), const Vector3& scale = Vector3::one(),
                                           const Quaternion& rot = Quaternion::identity());
    static engine::GameObject* Instantiate(engine::GameObject* prefab, engine::Transform* parent,
                                           const Vector3& pos = Vector3::zero(), const Vector3& scale = Vector3::one(),
                                           const Quaternion& rot = Quaternion::identity());

    // The clone's T, or null.
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    static T* Instantiate(const std::shared_ptr<engine::Template>& prefab, engine::Transform* parent,
                          const Vector3& pos = Vector3::zero(), const Vector3& scale = Vector3::one(),
                          const Quaternion& rot = Quaternion::identity()) {
        bool missing = false;
        engine::GameObject* go = CloneTemplate(prefab.get(), parent, pos, scale, rot, [&missing](engine::GameObject* root) {
            missing = root->GetComponent<T>() == nullptr;
            return !missing;
        });
        return Finish<T>(go, missing);
    }
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    static T* Instantiate(engine::GameObject* prefab, engine::Transform* parent, const Vector3& pos = Vector3::zero(),
                          const Vector3& scale = Vector3::one(), const Quaternion& rot = Quaternion::identity()) {
        return FromLiveClone<T>(Instantiate(prefab, parent, pos, scale, rot));
    }
    // A component template: its object is cloned.
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    static T* Instantiate(T* prefab, engine::Transform* parent, const Vector3& pos = Vector3::zero(),
                          const Vector3& scale = Vector3::one(), const Quaternion& rot = Quaternion::identity()) {
        engine::GameObject* source = prefab && prefab->IsAlive() ? prefab->gameObject() : nullptr;
        return FromLiveClone<T>(Instantiate(source, parent, pos, scale, rot));
    }

    // The template at a resource path; a path without one gives null and no line (callers log).
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    static T* LoadAndInstantiate(const std::string& path, engine::Transform* parent,
                                 const Vector3& pos = Vector3::zero(), const Vector3& scale = Vector3::one(),
                                 const Quaternion& rot = Quaternion::identity()) {
        std::shared_ptr<engine::Template> prefab = engine::Resources::Load<engine::Template>(path);
        if (!prefab) return nullptr;
        return Instantiate<T>(prefab, parent, pos, scale, rot);
    }
    // The template PrefabLoader keeps for (T, key); none gives null with no line of its own.
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    static T* LoadAndInstantiate(int key, engine::Transform* parent, const Vector3& pos = Vector3::zero(),
                                 const Vector3& scale = Vector3::one(), const Quaternion& rot = Quaternion::identity()) {
        std::shared_ptr<engine::Template> prefab = PrefabLoader::Instance().GetPrefab<T>(key);
        if (!prefab) return nullptr;
        return Instantiate<T>(prefab, parent, pos, scale, rot);
    }

    // Destroys t's object when both still exist.
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    static void SafeDestroy(const engine::Ref<T>& t) {
        if (T* c = t.get(); c && c->gameObject()) engine::Object::Destroy(c->gameObject());
    }
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    static void SafeDestroy(T* t) {
        SafeDestroy(engine::Ref<T>(t));
    }

    // Sets `layer` on go and every descendant; nothing for a missing go.
    static void ChangeLayerWithAllChilds(engine::GameObject* go, int layer);

private:
    using Accept = std::function<bool(engine::GameObject*)>;
    static engine::GameObject* CloneTemplate(const engine::Template* prefab, engine::Transform* parent,
                                             const Vector3& pos, const Vector3& scale, const Quaternion& rot,
                                             const Accept& accept);
    static void Place(engine::GameObject* go, const Vector3& pos, const Vector3& scale, const Quaternion& rot);
    static void LogCreateFailed(std::type_index type);
    static void LogComponentMissing(std::type_index type);
    static void Discard(engine::GameObject* clone);

    template <class T>
    static T* Finish(engine::GameObject* go, bool componentMissing) {
        if (componentMissing) {
            LogComponentMissing(typeid(T));
            return nullptr;
        }
        if (!go) {
            LogCreateFailed(typeid(T));
            return nullptr;
        }
        return go->GetComponent<T>();
    }
    template <class T>
    static T* FromLiveClone(engine::GameObject* go) {
        if (!go) {
            LogCreateFailed(typeid(T));
            return nullptr;
        }
        if (T* c = go->GetComponent<T>()) return c;
        LogComponentMissing(typeid(T));
        Discard(go);
        return nullptr;
    }
};

}  // namespace Korvane::Util
