/*
 * Builds the log line for a failed pool step; a null e means the exception wasn't a
 * std::exception.
 */
#include "toolkit/Util/PoolBase.h"

namespace Korvane::Util::detail {

void LogPoolFailure(const char* step, const std::exception* e) {
    std::string text = "PoolBase : ";
    text += step;
    text += " failed: ";
    text += e ? e->what() : "unknown exception";
    engine::Debug::LogException(text);
}

}  // namespace Korvane::Util::detail
