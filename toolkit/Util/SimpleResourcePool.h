#pragma once
// A per-type cache of resources loaded by path, kept for the whole process:
//
//   auto icon = SimpleResourcePool<Sprite>::GetResource("UI/Icons/Coin");
//
// Each path loads once; a failed load is an error line and is not cached, so the next call
// tries again.
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <unordered_map>

#include "engine/resources/Resources.h"

namespace Korvane::Util {

namespace detail {
void LogResourceLoadFailed(std::type_index type, const std::string& resourcePath);
}

template <class T>
    requires std::is_base_of_v<engine::Asset, T>
class SimpleResourcePool {
public:
    static std::shared_ptr<T> GetResource(const std::string& resourcePath) {
        SimpleResourcePool& pool = Instance();
        if (auto it = pool._loadedResourceSet.find(resourcePath); it != pool._loadedResourceSet.end()) return it->second;
        std::shared_ptr<T> loaded = engine::Resources::Load<T>(resourcePath);
        if (!loaded) {
            detail::LogResourceLoadFailed(typeid(T), resourcePath);
            return nullptr;
        }
        pool._loadedResourceSet.emplace(resourcePath, loaded);
        return loaded;
    }

    // How many paths the pool holds (tools and tests).
    static size_t CachedCount() { return Instance()._loadedResourceSet.size(); }

private:
    // The one pool of T, made on first use.
    static SimpleResourcePool& Instance() {
        static SimpleResourcePool pool;
        return pool;
    }

    std::unordered_map<std::string, std::shared_ptr<T>> _loadedResourceSet;
};

}  // namespace Korvane::Util
