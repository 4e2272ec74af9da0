#pragma once
// Typed loads by resource path: "UI/LobbyView" names resources/UI/LobbyView.<ext>, where the
// extension comes from the loaders registered for the asked type. Loads are cached for the
// process. A missing path returns null and logs nothing (callers log); a path with "..", a
// leading "/", a backslash or an empty part is refused the same way.
//
// Other modules add their asset types:
//     engine::RegisterAssetLoader<Sprite>({".png"},
//         [](const std::string& fullPath, const std::string& resourcePath) { return LoadSprite(fullPath); });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace engine {

using AssetLoaderRaw = std::function<std::shared_ptr<Asset>(const std::string& fullPath, const std::string& resourcePath)>;
bool RegisterAssetLoaderRaw(std::type_index type, std::vector<std::string> extensions, AssetLoaderRaw load);

template <class T>
bool RegisterAssetLoader(std::vector<std::string> extensions,
                         std::function<std::shared_ptr<T>(const std::string& fullPath, const std::string& resourcePath)> load) {
    static_assert(std::is_base_of_v<Asset, T>, "assets derive from engine::Asset");
    return RegisterAssetLoaderRaw(std::type_index(typeid(T)), std::move(extensions),
                                  [load = std::move(load)](const std::string& f, const std::string& r) {
                                      return std::static_pointer_cast<Asset>(load(f, r));
                                  });
}

// The text of a .txt, .json, .csv or .bytes file.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    const std::string& bytes() const { return text_; }

private:
    std::string text_;
};

// A data asset read from {"type": "Registered::Name", "fields": {...}} into a registered subclass.
class SettingsAsset : public Asset {
public:
    virtual void Reflect(FieldVisitor& /*v*/) {}
    // After the fields were read.
    virtual void OnLoaded() {}
    const std::string& typeName() const { return typeName_; }

private:
    friend struct SettingsLoader;
    std::string typeName_;
};

bool RegisterSettingsTypeRaw(std::string fullName, std::string shortName, std::type_index type,
                             std::function<std::shared_ptr<SettingsAsset>()> create);
template <class T>
bool RegisterSettingsType(std::string fullName, std::string shortName = {}) {
    if (shortName.empty()) {
        auto p = fullName.rfind("::");
        shortName = p == std::string::npos ? fullName : fullName.substr(p + 2);
    }
    return RegisterSettingsTypeRaw(std::move(fullName), std::move(shortName), std::type_index(typeid(T)),
                                   [] { return std::static_pointer_cast<SettingsAsset>(std::make_shared<T>()); });
}

class Resources {
public:
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        static_assert(std::is_base_of_v<Asset, T>, "Resources::Load loads engine::Asset types");
        // Every settings type shares the one settings loader.
        using Key = std::conditional_t<std::is_base_of_v<SettingsAsset, T>, SettingsAsset, T>;
        return std::dynamic_pointer_cast<T>(LoadRaw(std::type_index(typeid(Key)), path, [](const Asset* a) {
            return dynamic_cast<const T*>(a) != nullptr;
        }));
    }

    // Loaders registered for `type` first; when there are none, every loader, keeping the first
    // asset `accept` takes.
    static std::shared_ptr<Asset> LoadRaw(std::type_index type, const std::string& path,
                                          const std::function<bool(const Asset*)>& accept);

    // False for paths that could leave the resources folder or name no file.
    static bool IsValidPath(std::string_view path);

    // Drops the cache (tests, and tools that rewrite resources).
    static void UnloadAll();
};

// The value of an asset field in a data file: {"asset": "resource/path"} or the path as a string.
// Null with `error` set when it names no loadable asset.
std::shared_ptr<Asset> LoadAssetForField(std::type_index type, const nlohmann::ordered_json& value, std::string& error);

}  // namespace engine

#define ENGINE_REGISTER_SETTINGS(Type, FullName) \
    static const bool ENGINE_REG_CAT(engine_settings_registered_, __COUNTER__) = \
        ::engine::RegisterSettingsType<Type>(FullName)
