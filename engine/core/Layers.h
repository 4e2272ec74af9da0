#pragma once
// Named object layers (0..31), as the project settings define them.
#include <string>

namespace engine {

class LayerMask {
public:
    // -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);  // "" when unnamed
    static int GetMask(std::initializer_list<const char*> names);
    static void Define(int layer, std::string name);
};

}  // namespace engine
