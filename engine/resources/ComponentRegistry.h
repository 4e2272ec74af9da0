#pragma once
// Component types by name, so that templates and scene files can name them.
//
//     ENGINE_REGISTER_COMPONENT(Ashgrove::UI::LobbyView, "Ashgrove::UI::LobbyView");
//
// The short name is the part after the last "::" unless given.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;

struct ComponentTypeInfo {
    std::string fullName;
    std::string shortName;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
};

bool RegisterComponentTypeRaw(ComponentTypeInfo info);
// By full or short name.
const ComponentTypeInfo* FindComponentType(std::string_view name);
const ComponentTypeInfo* FindComponentType(std::type_index type);
// The registered full name of a component's type, or its compiler name when unregistered.
std::string TypeNameOf(const Component* c);

template <class T>
bool RegisterComponentType(std::string fullName, std::string shortName = {}) {
    if (shortName.empty()) {
        auto p = fullName.rfind("::");
        shortName = p == std::string::npos ? fullName : fullName.substr(p + 2);
    }
    return RegisterComponentTypeRaw({std::move(fullName), std::move(shortName), std::type_index(typeid(T)),
                                     [] { return std::unique_ptr<Component>(new T()); }});
}

}  // namespace engine

#define ENGINE_REG_CAT2(a, b) a##b
#define ENGINE_REG_CAT(a, b) ENGINE_REG_CAT2(a, b)
#define ENGINE_REGISTER_COMPONENT(Type, FullName) \
    static const bool ENGINE_REG_CAT(engine_component_registered_, __COUNTER__) = \
        ::engine::RegisterComponentType<Type>(FullName)
