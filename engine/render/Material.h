#pragma once
// Materials: a colour and named float, colour and texture properties ("_Color", "_OutlineWidth",
// "_OutlineColor", "_BumpMap", ...). A shared material is an asset; a renderer's `material()`
// makes its own copy on first use, as the original engine does.
#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/resources/Reflect.h"

namespace engine {

class Sprite;

class Material : public Asset {
public:
    Material();
    explicit Material(Color color);
    // A new material with the same properties, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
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

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Sprite>> textures_;
};

// Per-renderer overrides that leave the material shared.
class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    bool GetColor(const std::string& name, Color& out) const;
    bool GetFloat(const std::string& name, float& out) const;
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }
    void Clear() {
        colors_.clear();
        floats_.clear();
    }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
