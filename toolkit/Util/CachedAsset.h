#pragma once
// A per-instance cache of assets by path, with an optional folder in front of every path:
//
//   CachedAsset<TextAsset> notes("Data");
//   auto n = notes.Get("Note");          // loads "Data/Note", cached under "Note"
//
// `isUnloadable` is false for templates (the object-template type), true for other assets. The
// engine releases assets only as a whole cache, so Remove lets go of this cache's handle and
// Clear also asks the engine to drop its unused assets. Nothing in the game uses it yet.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace Korvane::Util {

namespace detail {
void LogCachedAsset(bool warning, const std::string& text);
std::string CombineAssetPath(const std::string& base, const std::string& path);
}  // namespace detail

template <class T>
    requires std::is_base_of_v<engine::Asset, T>
class CachedAsset {
public:
    static inline const bool isUnloadable = !std::is_same_v<T, engine::Template>;

    std::string PathBase;

    CachedAsset() = default;
    explicit CachedAsset(std::string pathBase) : PathBase(std::move(pathBase)) {}

    bool IsCached(const std::string& path) const { return assets.count(path) > 0; }

    std::shared_ptr<T> Get(const std::string& path) {
        if (path.empty()) {
            detail::LogCachedAsset(false, "Get : " + path + "가 Empty 입니다.");
            return nullptr;
        }
        if (auto it = assets.find(path); it != assets.end()) return it->second;
        const std::string loadPath = PathBase.empty() ? path : detail::CombineAssetPath(PathBase, path);
        std::shared_ptr<T> asset = engine::Resources::Load<T>(loadPath);
        if (!asset) {
            detail::LogCachedAsset(false, "Get : " + loadPath + "는 존재하지 않는 Asset 입니다.");
            return nullptr;
        }
        assets.emplace(path, asset);
        return asset;
    }

    void Caching(const std::string& path) { (void)Get(path); }
    void Caching(const std::vector<std::string>& paths) {
        for (const std::string& p : paths) (void)Get(p);
    }
    // The list may be absent.
    void Caching(const std::vector<std::string>* paths) {
        if (!paths) {
            detail::LogCachedAsset(false, "Caching : paths가 null 입니다.");
            return;
        }
        Caching(*paths);
    }

    bool Remove(const std::string& path) {
        if (path.empty()) {
            detail::LogCachedAsset(true, "Remove : path가 Empty 입니다.");
            return false;
        }
        auto it = assets.find(path);
        if (it == assets.end()) return false;
        assets.erase(it);
        return true;
    }

    void Clear() {
        assets.clear();
        // Unused assets leave the engine's cache; those still held elsewhere stay alive.
        engine::Resources::UnloadAll();
    }

    size_t Count() const { return assets.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<T>> assets;
};

}  // namespace Korvane::Util
