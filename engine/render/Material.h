#pragma once
// Materials: a colour and named float, colour and texture properties ("_Color", "_OutlineWidth",
// "_OutlineColor", "_BumpMap", ...). A shared material is an asset; a renderer's `material()`
// makes its own copy on first use, so changing it never touches the shared asset.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/Reflect.h"

namespace engine {

class Sprite;

// Named values sorted by name in one vector. A handful per material: a scan beats a tree, and
// copying one list over another (or adding a name back after such a copy) reuses the storage, so
// a renderer that refreshes its own material from the shared one does no heap work once warm.
template <class V>
class PropertyList {
public:
    using Entry = std::pair<std::string, V>;
    const V* Find(std::string_view name) const {
        for (const Entry& e : items_)
            if (e.first == name) return &e.second;
        return nullptr;
    }
    void Set(std::string_view name, V value) {
        auto it = std::lower_bound(items_.begin(), items_.end(), name,
                                   [](const Entry& e, std::string_view n) { return std::string_view(e.first) < n; });
        if (it != items_.end() && it->first == name)
            it->second = std::move(value);
        else
            items_.emplace(it, std::string(name), std::move(value));
    }
    // A copy of `other`, with room for a couple more names (what a renderer's own copy adds).
    void AssignFrom(const PropertyList& other) {
        if (items_.capacity() < other.size()) items_.reserve(other.size() + 2);
        items_ = other.items_;
    }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    typename std::vector<Entry>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Entry> items_;
};

// The properties every shape in view reads: materials and blocks keep their values at hand.
inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kOutlineColorProperty = "_OutlineColor";
inline constexpr std::string_view kOutlineWidthProperty = "_OutlineWidth";

class Material : public Asset {
public:
    Material();
    explicit Material(Color color);
    // A new material with the same properties, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    // This material becomes what Clone would make of `source` (in place, keeping its storage).
    void CopyFrom(const Material& source);
    static std::shared_ptr<Material> Create(Color color = Color::white());

    // "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    bool HasProperty(const std::string& name) const;
    Color GetColor(const std::string& name) const;  // clear colour when unset ("_Color": white)
    void SetColor(const std::string& name, const Color& c);
    float GetFloat(const std::string& name) const;  // 0 when unset
    void SetFloat(const std::string& name, float v);
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    std::shared_ptr<Sprite> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Sprite> tex);

    std::string shaderName = "Standard";
    int renderQueue = 2000;

    // Editor-set fields: "color", "shader", "properties" ({"_OutlineWidth": 0.1,
    // "_OutlineColor": "#000000FF" or [r, g, b, a]}).
    void Reflect(FieldVisitor& v);

    const PropertyList<float>& floats() const { return floats_; }
    const PropertyList<Color>& colors() const { return colors_; }
    // GetColor("_Color"), GetColor("_OutlineColor") and GetFloat("_OutlineWidth"), without the look-ups.
    const Color& mainColor() const { return color_; }
    const Color& outlineColor() const { return outlineColor_; }
    const float& outlineWidth() const { return outlineWidth_; }

private:
    Color color_ = Color::white();
    Color outlineColor_ = Color::clear();
    float outlineWidth_ = 0;
    PropertyList<float> floats_;
    PropertyList<Color> colors_;
    PropertyList<std::shared_ptr<Sprite>> textures_;
};

// Per-renderer overrides that leave the material shared.
class MaterialPropertyBlock {
public:
    MaterialPropertyBlock() = default;
    MaterialPropertyBlock(const MaterialPropertyBlock&) = default;
    // Copies keep a little room, so that a renderer's block refreshed from a shared one (an
    // outline colour here, a tint there) stops growing after its first use.
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other) {
        if (this != &other) {
            colors_.AssignFrom(other.colors_);
            floats_.AssignFrom(other.floats_);
            color_ = other.color_;
            outlineColor_ = other.outlineColor_;
            outlineWidth_ = other.outlineWidth_;
        }
        return *this;
    }
    void SetColor(const std::string& name, const Color& c) {
        colors_.Set(name, c);
        if (name == kColorProperty) color_ = c;
        else if (name == kOutlineColorProperty) outlineColor_ = c;
    }
    void SetFloat(const std::string& name, float v) {
        floats_.Set(name, v);
        if (name == kOutlineWidthProperty) outlineWidth_ = v;
    }
    // The "_Color", "_OutlineColor" and "_OutlineWidth" this block sets, or null.
    const Color* mainColor() const { return color_ ? &*color_ : nullptr; }
    const Color* outlineColor() const { return outlineColor_ ? &*outlineColor_ : nullptr; }
    const float* outlineWidth() const { return outlineWidth_ ? &*outlineWidth_ : nullptr; }
    bool GetColor(const std::string& name, Color& out) const;
    bool GetFloat(const std::string& name, float& out) const;
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }
    void Clear() {
        colors_.clear();
        floats_.clear();
        color_.reset();
        outlineColor_.reset();
        outlineWidth_.reset();
    }

private:
    PropertyList<Color> colors_;
    PropertyList<float> floats_;
    std::optional<Color> color_, outlineColor_;
    std::optional<float> outlineWidth_;
};

}  // namespace engine
