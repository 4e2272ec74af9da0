/*
 * Turns resource paths into shared assets and keeps them for later requests. Loaders and settings
 * types are registered beforehand and live in one State together with the cache. LoadRaw checks
 * the path, picks loaders by type, tries their extensions on disk and remembers the outcome,
 * failed loads included. Asset fields in JSON arrive through LoadAssetForField, and the settings
 * loader sends its own asset fields back through it, so loads can nest.
 */
#include "engine/resources/Resources.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/JsonParse.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonFields.h"

namespace engine {

namespace {

struct Loader {
    std::type_index type;
    std::vector<std::string> extensions;
    AssetLoaderRaw load;
};

struct SettingsType {
    std::string fullName, shortName;
    std::type_index type;
    std::function<std::shared_ptr<SettingsAsset>()> create;
};

struct State {
    std::vector<Loader> loaders;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;  // "path\nloader": null when it failed
    std::unordered_set<std::string> loading;
    std::vector<SettingsType> settings;
};
// Built on first use, because other files may register loaders or settings types before this
// file's own statics are initialized.
State& S() {
    static State s;
    return s;
}

std::string LastPart(const std::string& path) {
    auto p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Two passes, so that a full name wins over another type's equal short name, whatever the order of
// registration.
const SettingsType* FindSettingsType(std::string_view name) {
    for (auto& t : S().settings)
        if (t.fullName == name) return &t;
    for (auto& t : S().settings)
        if (t.shortName == name) return &t;
    return nullptr;
}

bool IsSettingsType(std::type_index type) {
    if (type == std::type_index(typeid(SettingsAsset))) return true;
    for (auto& t : S().settings)
        if (t.type == type) return true;
    return false;
}

}  // namespace

bool RegisterAssetLoaderRaw(std::type_index type, std::vector<std::string> extensions, AssetLoaderRaw load) {
    S().loaders.push_back({type, std::move(extensions), std::move(load)});
    return true;
}

bool RegisterSettingsTypeRaw(std::string fullName, std::string shortName, std::type_index type,
                             std::function<std::shared_ptr<SettingsAsset>()> create) {
    S().settings.push_back({std::move(fullName), std::move(shortName), type, std::move(create)});
    return true;
}

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    size_t start = 0;
    // "ui/icon" gives the parts "ui" and "icon" and passes, while "ui//icon" gives an empty second
    // part and fails. Refusing ".." stops a path from climbing out of the resource folder.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<Asset> Resources::LoadRaw(std::type_index type, const std::string& path,
                                          const std::function<bool(const Asset*)>& accept) {
    if (!IsValidPath(path)) return nullptr;
    auto& st = S();
    bool anyExact = false;
    // If a loader is registered for exactly this type, the others are skipped. Otherwise the
    // loaders are tried in order of registration, and accept decides which result will do.
    for (auto& l : st.loaders) anyExact = anyExact || l.type == type;
    // Index loop: a loader may load further assets (and, in principle, register loaders).
    for (size_t i = 0; i < st.loaders.size(); ++i) {
        if (anyExact && st.loaders[i].type != type) continue;
        // The loader's index is part of the key because one path can give different assets, such
        // as data.json as text and as settings. Loaders are appended and not removed, so an index
        // keeps its meaning.
        const std::string key = path + "\n" + std::to_string(i);
        if (auto it = st.cache.find(key); it != st.cache.end()) {
            // A stored null is an earlier failure, and the file is not read again until UnloadAll
            // clears the cache.
            if (it->second && accept(it->second.get())) return it->second;
            continue;
        }
        // Copied, like load below, because registering a loader during a load can move the
        // vector's contents.
        const std::vector<std::string> exts = st.loaders[i].extensions;
        for (const std::string& ext : exts) {
            const std::string full = JoinPath(Paths::ResourcePath(), path + ext);
            // Missing files are not cached, so one added later can still be found.
            if (!FileExists(full)) continue;
            // A key stays in this set while its load is running, so finding it means a cycle, such
            // as a settings asset whose field names itself. The cache cannot stop this, as its
            // entry is written after the load returns.
            if (st.loading.count(key)) {
                Debug::LogError(path + ext + ": the asset refers to itself");
                return nullptr;
            }
            st.loading.insert(key);
            AssetLoaderRaw load = st.loaders[i].load;
            std::shared_ptr<Asset> a = load(full, path);
            st.loading.erase(key);
            if (a) {
                a->SetResourcePath(path);
                if (a->name().empty()) a->SetName(LastPart(path));
            }
            st.cache[key] = a;
            if (a && accept(a.get())) return a;
            // The first extension that has a file settles it for this loader, even when that file
            // failed to load.
            break;
        }
    }
    return nullptr;
}

void Resources::UnloadAll() {
    S().cache.clear();
    S().loading.clear();
}

// An asset field's value: {"asset": "path"} or the path as a plain string.
std::shared_ptr<Asset> LoadAssetForField(std::type_index type, const Json& value, std::string& error) {
    const Json* p = &value;
    if (value.is_object() && value.size() == 1 && value.contains("asset")) p = &value["asset"];
    if (!p->is_string()) {
        error = "expected {\"asset\": \"resource/path\"} or null";
        return nullptr;
    }
    const std::string path = p->get<std::string>();
    if (!Resources::IsValidPath(path)) {
        error = "'" + path + "' is not a resource path";
        return nullptr;
    }
    // Settings classes are built by the loader for SettingsAsset. Searching by the class itself
    // would match no loader unless one was registered for it, and the text loader could then claim
    // the same .json file.
    std::type_index key = IsSettingsType(type) ? std::type_index(typeid(SettingsAsset)) : type;
    auto a = Resources::LoadRaw(key, path, [](const Asset*) { return true; });
    if (!a) error = "asset '" + path + "' not found";
    return a;
}

// ---------------------------------------------------------------- built-in asset types

struct SettingsLoader {
    // Reference is not overridden, so a non-null object reference in a settings file is refused
    // and logged through Error.
    struct Ctx final : ReadContext {
        std::string where;
        void Error(const std::string& field, const std::string& message) override {
            Debug::LogError(where + ": field '" + field + "': " + message);
        }
        std::shared_ptr<Asset> LoadAsset(std::type_index type, const Json& value, std::string& error) override {
            return LoadAssetForField(type, value, error);
        }
    };

    static std::shared_ptr<Asset> Load(const std::string& fullPath, const std::string& resourcePath) {
        const std::string file = resourcePath + fullPath.substr(fullPath.rfind('.'));
        std::string text;
        if (!ReadFile(fullPath, text)) {
            Debug::LogError(file + ": cannot be read");
            return nullptr;
        }
        Json doc;
        if (!TryParseJson(text, doc) || !doc.is_object()) {
            Debug::LogError(file + ": not a JSON object");
            return nullptr;
        }
        auto typeIt = doc.find("type");
        if (typeIt == doc.end() || !typeIt->is_string()) {
            Debug::LogError(file + ": a settings asset needs \"type\"");
            return nullptr;
        }
        const SettingsType* t = FindSettingsType(typeIt->get<std::string>());
        if (!t) {
            Debug::LogError(file + ": unknown settings type '" + typeIt->get<std::string>() + "'");
            return nullptr;
        }
        std::shared_ptr<SettingsAsset> s = t->create();
        s->typeName_ = t->fullName;
        // Problems from here on are logged but do not stop the load. Without usable fields the
        // asset keeps its defaults and is still returned.
        if (auto f = doc.find("fields"); f != doc.end()) {
            Ctx ctx;
            ctx.where = file + ": " + t->fullName;
            if (!f->is_object()) {
                ctx.Error("fields", "expected an object");
            } else {
                JsonFieldReader r(*f, ctx);
                s->Reflect(r);
                r.ReportUnknown();
            }
        }
        // Set here so that OnLoaded can already use the path. LoadRaw sets it again afterwards,
        // and fills in an empty name at that point, after OnLoaded has run.
        s->SetResourcePath(resourcePath);
        s->OnLoaded();
        return s;
    }
};

namespace {
std::shared_ptr<Asset> LoadText(const std::string& fullPath, const std::string&) {
    std::string text;
    if (!ReadFile(fullPath, text)) {
        Debug::LogError(fullPath + ": cannot be read");
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(text));
}

// Runs during static initialization. Text is registered before settings, so between these two a
// search without an exact match tries a .json file as text first.
const bool g_builtins = [] {
    RegisterAssetLoaderRaw(std::type_index(typeid(TextAsset)), {".txt", ".json", ".csv", ".bytes"}, LoadText);
    RegisterAssetLoaderRaw(std::type_index(typeid(SettingsAsset)), {".json", ".asset"}, SettingsLoader::Load);
    return true;
}();
}  // namespace

}  // namespace engine
