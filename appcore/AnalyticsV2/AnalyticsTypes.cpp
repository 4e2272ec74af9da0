/*
 * Turns the analytics enums into text. Most go through NameOr, which uses the enum value as an
 * index into a name table, so table order and enum values must change together.
 */
#include "appcore/AnalyticsV2/AnalyticsTypes.h"

#include <array>

namespace Korvane::Core::AnalyticsV2 {

namespace {
template <size_t N>
std::string NameOr(const std::array<const char*, N>& names, int32_t v) {
    // With the 12 interstitial names, 11 gives "ADFN_ISC_E", while 12 and -1 fall outside the
    // table and give "12" and "-1".
    if (v >= 0 && static_cast<size_t>(v) < N) return names[static_cast<size_t>(v)];
    return std::to_string(v);
}
}  // namespace

const char* ToString(EErrorFromType v) {
    switch (v) {
        case EErrorFromType::Unknown:
            return "Unknown";
        case EErrorFromType::MaxSdk:
            return "MaxSdk";
    }
    // Reached only by a value cast from outside the enum; unlike NameOr, this hides the number.
    return "Unknown";
}

std::string ToString(EInterstitialAdsFunnel v) {
    // Each position must match the enumerator's value in the header; a name inserted in the middle
    // needs the values after it renumbered.
    static constexpr std::array<const char*, 12> names = {"ADFN_ISC_S",       "ADFN_ISC_1_CHECK",    "ADFN_ISC_2_ON",
                                                          "ADFN_ISC_3_LV",    "ADFN_ISC_4_INTER",    "ADFN_ISC_5_N_N",
                                                          "ADFN_ISC_6_TRY",   "ADFN_ISC_7_CALLBACK", "ADFN_ISC_8_ID",
                                                          "ADFN_ISC_9_READY", "ADFN_ISC_10_CALL",    "ADFN_ISC_E"};
    return NameOr(names, static_cast<int32_t>(v));
}

namespace Handlers {
std::string ToString(EFunnelCategory v) {
    static constexpr std::array<const char*, 2> names = {"Tutorial", "Normal"};
    return NameOr(names, static_cast<int32_t>(v));
}
std::string ToString(EFunnelAction v) {
    static constexpr std::array<const char*, 3> names = {"Start", "End", "Open"};
    return NameOr(names, static_cast<int32_t>(v));
}
}  // namespace Handlers

}  // namespace Korvane::Core::AnalyticsV2
