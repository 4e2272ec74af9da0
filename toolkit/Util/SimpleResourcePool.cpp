/*
 * Writes the error line for a failed pool load outside the template, so the header needs no
 * logging or type-name includes.
 */
#include "toolkit/Util/SimpleResourcePool.h"

#include "engine/core/Log.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Korvane::Util::detail {

void LogResourceLoadFailed(std::type_index type, const std::string& resourcePath) {
    engine::Debug::LogError("[SimpleResourcePool<" + ShortTypeName(type) +
                            ">.GetResource] 해당 경로의 리소스를 로드하지 못했습니다. path: " + resourcePath);
}

}  // namespace Korvane::Util::detail
