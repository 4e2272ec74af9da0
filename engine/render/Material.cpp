/*
 * Keeps a material's floats, colours and textures under string names and turns them to and from
 * JSON. Three values, the main colour, outline colour and outline width, are also held in plain
 * members beside the named entries. SetColor and SetFloat update both copies, so writes have to go
 * through them, while Clone and CopyFrom carry the members over by hand. Reflect serves saving and
 * loading alike, and the loader registered at the end uses it to build materials from ".mat"
 * files. Property blocks offer similar look-ups that report whether a value was set.
 */
#include "engine/render/Material.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonRecord.h"
#include "engine/resources/Resources.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {
// Accepts a colour string, an array of three or four numbers, or an object with an "r" key. Alpha
// defaults to 1, so [1, 0, 0] gives opaque red. An array holding a non-number is rejected before
// `out` is written.
bool ColorFromJson(const nlohmann::ordered_json& j, Color& out) {
    if (j.is_string()) return TryParseHtmlString(j.get<std::string>(), out);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return false;
        out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
        return true;
    }
    if (j.is_object() && j.contains("r")) {
        out = Color(j.value("r", 0.0f), j.value("g", 0.0f), j.value("b", 0.0f), j.value("a", 1.0f));
        return true;
    }
    return false;
}
}  // namespace

Material::Material() : Material(Color::white()) {}
// Going through SetColor fills the named entry and `color_` together, so they agree from the
// start.
Material::Material(Color color) { SetColor(std::string(kColorProperty), color); }

std::shared_ptr<Material> Material::Create(Color color) { return std::make_shared<Material>(color); }

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->floats_.AssignFrom(floats_);
    // Assigning the maps bypasses SetColor and SetFloat, so these members must be copied too or
    // they would keep the new material's defaults.
    m->color_ = color_;
    m->outlineColor_ = outlineColor_;
    m->outlineWidth_ = outlineWidth_;
    m->colors_.AssignFrom(colors_);
    m->textures_.AssignFrom(textures_);
    m->shaderName = shaderName;
    m->renderQueue = renderQueue;
    // The suffix is added once: a clone of a clone keeps the same name.
    m->SetName(name().ends_with(" (Instance)") ? name() : name() + " (Instance)");
    return m;
}

void Material::CopyFrom(const Material& source) {
    // Without this, copying a material onto itself would still add the suffix to its name.
    if (&source == this) return;
    floats_.AssignFrom(source.floats_);
    colors_.AssignFrom(source.colors_);
    color_ = source.color_;
    outlineColor_ = source.outlineColor_;
    outlineWidth_ = source.outlineWidth_;
    textures_.AssignFrom(source.textures_);
    shaderName = source.shaderName;
    renderQueue = source.renderQueue;
    // The name Clone gives, built only when it differs from the one this material has.
    constexpr std::string_view kSuffix = " (Instance)";
    const std::string& from = source.name();
    const bool suffixed = from.ends_with(kSuffix);
    const std::string& own = name();
    // The length test makes prefix and suffix cover the whole name without overlap: "Wood" (4)
    // plus the suffix (11) matches only the 15-character "Wood (Instance)".
    const bool same = suffixed ? own == from
                               : own.size() == from.size() + kSuffix.size() && own.starts_with(from) &&
                                     own.ends_with(kSuffix);
    if (!same) SetName(from, suffixed ? std::string_view() : kSuffix);
}

bool Material::HasProperty(const std::string& name) const {
    return floats_.Find(name) || colors_.Find(name) || textures_.Find(name);
}

Color Material::GetColor(const std::string& name) const {
    if (const Color* c = colors_.Find(name)) return *c;
    // An unset colour reads as a default, so only HasProperty tells it from one set to that value.
    return name == "_Color" ? Color::white() : Color::clear();
}

void Material::SetColor(const std::string& name, const Color& c) {
    colors_.Set(name, c);
    if (name == kColorProperty) color_ = c;
    else if (name == kOutlineColorProperty) outlineColor_ = c;
}

float Material::GetFloat(const std::string& name) const {
    const float* f = floats_.Find(name);
    return f ? *f : 0.0f;
}

void Material::SetFloat(const std::string& name, float v) {
    floats_.Set(name, v);
    if (name == kOutlineWidthProperty) outlineWidth_ = v;
}

std::shared_ptr<Sprite> Material::GetTexture(const std::string& name) const {
    const std::shared_ptr<Sprite>* t = textures_.Find(name);
    return t ? *t : nullptr;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Sprite> tex) { textures_.Set(name, std::move(tex)); }

void Material::Reflect(FieldVisitor& v) {
    Color c = color();
    v.Field("color", c);
    v.Field("shader", shaderName);
    v.Field("renderQueue", renderQueue);
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    if (!v.reading()) {
        for (auto& [k, f] : floats_) props[k] = f;
        // The main colour is already written as "color". Textures are not written at all.
        for (auto& [k, col] : colors_)
            if (k != "_Color") props[k] = {col.r, col.g, col.b, col.a};
    }
    v.Field("properties", props);
    if (v.reading()) {
        // Loaded values pass through the setters to keep the members in step with the maps.
        // Entries that are neither number nor colour are skipped.
        SetColor(c);
        if (props.is_object())
            for (auto& [k, val] : props.items()) {
                Color pc;
                if (val.is_number()) SetFloat(k, val.get<float>());
                else if (ColorFromJson(val, pc)) SetColor(k, pc);
            }
    }
}

bool MaterialPropertyBlock::GetColor(const std::string& name, Color& out) const {
    const Color* c = colors_.Find(name);
    // When the name is not set, `out` keeps the caller's value.
    if (!c) return false;
    out = *c;
    return true;
}

bool MaterialPropertyBlock::GetFloat(const std::string& name, float& out) const {
    const float* f = floats_.Find(name);
    if (!f) return false;
    out = *f;
    return true;
}

}  // namespace engine

namespace engine {
namespace {
// Material assets are ".mat" files holding the material's fields as JSON.
const bool kMaterialLoaderRegistered = RegisterAssetLoader<Material>(
    {".mat"}, [](const std::string& fullPath, const std::string& resourcePath) -> std::shared_ptr<Material> {
        std::string text;
        if (!ReadFile(fullPath, text)) return nullptr;
        auto m = Material::Create();
        if (!FromJson(text, *m)) {
            Debug::LogError("Material " + resourcePath + ": not a JSON object");
            return nullptr;
        }
        m->SetResourcePath(resourcePath);
        m->SetName(resourcePath);
        return m;
    });
}  // namespace
}  // namespace engine
