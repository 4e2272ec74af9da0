/*
 * Keeps one table of 32 layer names and converts between names, indexes and bit masks. Define
 * changes what later lookups and masks give.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
// The project's layers: the engine's built-in ones and the game's play-field layers.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[6] = "Head Part";
        a[7] = "Body Part";
        a[8] = "Wall";
        a[9] = "GameItem";
        a[10] = "Magnet Collider";
        a[11] = "Eat Collider";
        a[12] = "Enemy Sensor";
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Slots without a name hold "", so an empty query would otherwise match the first of them,
    // initially 3.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= 32) return empty;
    // The reference points into the live table, so a later Define of this layer changes the text
    // behind it.
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit; "UI" and "Wall" give 32 | 256 = 288.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void LayerMask::Define(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
