/*
 * Looks up a component on a descendant in two steps: find the child by path, then ask its object
 * for the type. The GameObject and Component overloads check their argument and forward to the
 * Transform overload, which does the work.
 */
#pragma once
// Parts of a template by child path ("Panel/BTN_Close"), with an error line when they are absent.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"

namespace Korvane::UIv2 {

class UIComponentUtil {
public:
    static engine::Transform* FindChild(engine::Transform* transform, const std::string& path);

    template <class T>
    static T* FindComponent(engine::Transform* from, const std::string& path) {
        engine::Transform* child = FindChild(from, path);
        if (!child) {
            // Only a missing child is reported here. A null transform gives two error lines, one
            // from FindChild and this one.
            NotFound(TypeName<T>(), path);
            return nullptr;
        }
        // A child that exists but lacks the component gets no error line from this class, so
        // callers still test the result.
        return child->gameObject()->GetComponent<T>();
    }
    template <class T>
    static T* FindComponent(engine::GameObject* from, const std::string& path) {
        if (!from) {
            NotFound(TypeName<T>(), path);
            return nullptr;
        }
        return FindComponent<T>(from->transform(), path);
    }
    template <class T>
    static T* FindComponent(engine::Component* from, const std::string& path) {
        if (!from) {
            NotFound(TypeName<T>(), path);
            return nullptr;
        }
        return FindComponent<T>(from->transform(), path);
    }

private:
    template <class T>
    static std::string TypeName() {
        // Registered types are logged under their short name; others fall back to typeid, whose
        // text depends on the compiler.
        if (const auto* info = engine::FindComponentType(std::type_index(typeid(T)))) return info->shortName;
        return typeid(T).name();
    }
    static void NotFound(const std::string& typeName, const std::string& path);
};

}  // namespace Korvane::UIv2
