/*
 * Keeps the work that does not depend on the asset type out of the header's template: picking the
 * log level and joining folder and path.
 */
#include "toolkit/Util/CachedAsset.h"

#include "engine/core/Log.h"

namespace Korvane::Util::detail {

void LogCachedAsset(bool warning, const std::string& text) {
    if (warning)
        engine::Debug::LogWarning(text);
    else
        engine::Debug::LogError(text);
}

// "Data" with "Note" and "Data/" with "Note" both give "Data/Note".
std::string CombineAssetPath(const std::string& base, const std::string& path) {
    if (base.empty()) return path;
    if (!path.empty() && path.front() == '/') return path;  // a rooted path stands alone
    return base.back() == '/' ? base + path : base + "/" + path;
}

}  // namespace Korvane::Util::detail
