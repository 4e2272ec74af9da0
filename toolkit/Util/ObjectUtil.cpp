/*
 * Clones data templates and live objects under a parent, places the clones, and writes the error
 * lines when that fails. A data template can be turned down by a callback during cloning, while a
 * live clone is checked for its component only afterwards, by the header's templates. Both routes
 * finish in Place and report failure as null. The type-name helpers serve the log lines.
 */
#include "toolkit/Util/ObjectUtil.h"

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

namespace Korvane::Util {

std::string FullTypeName(std::type_index type) {
    // The component registry is asked first; only unregistered types fall back to the compiler's
    // name.
    if (const engine::ComponentTypeInfo* info = engine::FindComponentType(type)) return info->fullName;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The name is copied into a string because the demangled buffer comes from malloc and is freed
    // on the next line; freeing null after a failed demangle does nothing.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string ShortTypeName(std::type_index type) {
    if (const engine::ComponentTypeInfo* info = engine::FindComponentType(type)) return info->shortName;
    const std::string full = FullTypeName(type);
    // The last part outside template arguments: "ns::Pool<ns::Item>" gives "Pool<ns::Item>".
    const size_t open = full.find('<');
    // Searching backwards from the '<' keeps a "::" inside the arguments from matching; without
    // that limit "ns::Pool<ns::Item>" would give "Item>".
    const size_t sep = full.rfind("::", open == std::string::npos ? std::string::npos : open);
    return sep == std::string::npos ? full : full.substr(sep + 2);
}

engine::GameObject* ObjectUtil::CloneTemplate(const engine::Template* prefab, engine::Transform* parent,
                                              const Vector3& pos, const Vector3& scale, const Quaternion& rot,
                                              const Accept& accept) {
    if (!prefab) {
        engine::Debug::LogError("[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다.");
        return nullptr;
    }
    // A refusal and a failed clone both have to end in null, so this flag tells them apart and
    // keeps a refusal from being logged as a creation failure.
    bool refused = false;
    engine::GameObject* go = engine::InstantiateChecked(*prefab, parent, [&](engine::GameObject* root) {
        // An empty accept lets every clone through, which is how the untyped Instantiate calls
        // this.
        refused = accept && !accept(root);
        return !refused;
    });
    if (refused) return nullptr;  // the caller names the missing component
    if (!go) {
        engine::Debug::LogError("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다.");
        return nullptr;
    }
    Place(go, pos, scale, rot);
    return go;
}

engine::GameObject* ObjectUtil::Instantiate(const std::shared_ptr<engine::Template>& prefab, engine::Transform* parent,
                                            const Vector3& pos, const Vector3& scale, const Quaternion& rot) {
    return CloneTemplate(prefab.get(), parent, pos, scale, rot, nullptr);
}

engine::GameObject* ObjectUtil::Instantiate(engine::GameObject* prefab, engine::Transform* parent, const Vector3& pos,
                                            const Vector3& scale, const Quaternion& rot) {
    if (!prefab || !prefab->IsAlive()) {
        engine::Debug::LogError("[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다.");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab, parent);
    if (!go) {
        engine::Debug::LogError("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다.");
        return nullptr;
    }
    Place(go, pos, scale, rot);
    return go;
}

void ObjectUtil::Place(engine::GameObject* go, const Vector3& pos, const Vector3& scale, const Quaternion& rot) {
    engine::Transform* t = go->transform();
    t->SetLocalPosition(pos);
    t->SetLocalScale(scale);
    t->SetLocalRotation(rot);
}

// Adds the type to a failure the clone step has already logged without one, so a failed typed call
// writes two lines.
void ObjectUtil::LogCreateFailed(std::type_index type) {
    engine::Debug::LogError("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다. type: " + FullTypeName(type));
}

void ObjectUtil::LogComponentMissing(std::type_index type) {
    engine::Debug::LogError("[ObjectUtil.Instantiate] 해당 컴포넌트를 찾을 수 없습니다. type: " + FullTypeName(type));
}

void ObjectUtil::Discard(engine::GameObject* clone) {
    // Out of every update at once; gone at the end of the frame.
    clone->SetActive(false);
    engine::Object::Destroy(clone);
}

void ObjectUtil::ChangeLayerWithAllChilds(engine::GameObject* go, int layer) {
    if (!go || !go->IsAlive()) return;
    go->SetLayer(layer);
    // Depth-first recursion; a child without a live object ends its branch at the check above.
    for (engine::Transform* child : go->transform()->children()) ChangeLayerWithAllChilds(child->gameObject(), layer);
}

}  // namespace Korvane::Util
