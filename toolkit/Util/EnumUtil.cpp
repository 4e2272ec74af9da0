/*
 * Logs the error for an enum that yielded no value, turning the compiler's type name into a
 * readable one first.
 */
#include "toolkit/Util/EnumUtil.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace Korvane::Util {

namespace {
// The type's own name without its namespaces, as the log shows it.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter; if it fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}
}  // namespace

void EnumUtil::LogNoValues(const std::type_info& type) {
    engine::Debug::LogError("[EnumUtil.GetRandomValue] 해당 enum 은 값이 하나도 없습니다. enum: " + ShortTypeName(type));
}

}  // namespace Korvane::Util
