/*
 * Looks up one remote-configuration row by its key and returns the row's value as text; the
 * numeric readers all parse that text, so they share one lookup path.
 */
#include "appcore/Tidewell/Util/StringExtension.h"

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "toolkit/Util/CollectionExtensions.h"

namespace Korvane::Tidewell::Util {

using Korvane::Util::CollectionExtensions;

std::string StringExtension::RemoteConfigToString(std::string_view key) {
    auto row = Korvane::Statics::DataBase::Get<Korvane::Statics::RemoteConfig>(key);
    // A missing row becomes an empty string here, and the numeric readers pass 0 as the fallback
    // for text like that.
    return row ? row->value : std::string();
}

int StringExtension::RemoteConfigToInt(std::string_view key) {
    return CollectionExtensions::IntValue(RemoteConfigToString(key), 0);
}

long long StringExtension::RemoteConfigToLong(std::string_view key) {
    return CollectionExtensions::LongValue(RemoteConfigToString(key), 0);
}

float StringExtension::RemoteConfigToFloat(std::string_view key) {
    return CollectionExtensions::FloatValue(RemoteConfigToString(key), 0);
}

double StringExtension::RemoteConfigToDouble(std::string_view key) {
    return CollectionExtensions::DoubleValue(RemoteConfigToString(key), 0);
}

}  // namespace Korvane::Tidewell::Util
