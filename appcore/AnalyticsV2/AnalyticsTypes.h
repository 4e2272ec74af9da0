/*
 * Holds the plain data that callers pass through the delegators to the service handlers. Errors
 * and revenue travel as records, custom-event parameters as one list per value kind, which the
 * group classes help to build. The funnel enums carry explicit numbers because ToString uses them
 * as indexes into its name tables.
 */
#pragma once
// Value types of the analytics facade: ad error and revenue records, custom-event parameters,
// and the interstitial funnel's event names.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Core::AnalyticsV2 {

enum class EErrorFromType : int32_t { Unknown = 0, MaxSdk = 1 };
const char* ToString(EErrorFromType v);

struct ErrorInfo {
    EErrorFromType ErrorFromType = EErrorFromType::Unknown;
    int32_t ErrorCode = 0;
    std::string ErrorStr;

    ErrorInfo() = default;
    ErrorInfo(EErrorFromType fromType, int32_t errorCode, std::string errorStr)
        : ErrorFromType(fromType), ErrorCode(errorCode), ErrorStr(std::move(errorStr)) {}
    // Compares the code and the text as well as the origin, so two errors with the same code but
    // different texts are unequal.
    bool operator==(const ErrorInfo&) const = default;
};

struct RevenuePaidInfo {
    std::string NetworkName;
    std::string AdUnitId;
    std::string Placement;
    std::string NetworkPlacement;
    double Revenue = 0;  // US dollars

    RevenuePaidInfo() = default;
    RevenuePaidInfo(std::string networkName, std::string adUnitId, std::string placement, std::string networkPlacement,
                    double revenue)
        : NetworkName(std::move(networkName)),
          AdUnitId(std::move(adUnitId)),
          Placement(std::move(placement)),
          NetworkPlacement(std::move(networkPlacement)),
          Revenue(revenue) {}
    // Revenue is compared exactly, without a tolerance: 0.1 + 0.2 does not equal 0.3.
    bool operator==(const RevenuePaidInfo&) const = default;
};

template <class T>
struct CustomEventParam {
    std::string Name;
    // The braces make a default-built number 0 instead of leaving it indeterminate.
    T Value{};

    CustomEventParam() = default;
    CustomEventParam(std::string name, T value) : Name(std::move(name)), Value(std::move(value)) {}
    bool operator==(const CustomEventParam&) const = default;
};

// Separate types, not aliases, which inherit the base constructors so that a list can build them
// in place from a name and a value.
struct CustomEventStringParam : CustomEventParam<std::string> {
    using CustomEventParam::CustomEventParam;
};
struct CustomEventLongParam : CustomEventParam<int64_t> {
    using CustomEventParam::CustomEventParam;
};
struct CustomEventDoubleParam : CustomEventParam<double> {
    using CustomEventParam::CustomEventParam;
};

using CustomEventStringParams = std::vector<CustomEventStringParam>;
using CustomEventLongParams = std::vector<CustomEventLongParam>;
using CustomEventDoubleParams = std::vector<CustomEventDoubleParam>;

// TParam must be constructible from a name and a TValue, as Add builds the entry directly in the
// list. Repeated names are kept as separate entries, in the order added.
template <class TParam, class TValue>
class CustomEventParamGroup {
public:
    void Add(std::string name, TValue value) { _list.emplace_back(std::move(name), std::move(value)); }
    // Gives access to the group's own list, not a copy. Its address suits
    // CustomEventDelegator::Send, as long as the group outlives the call.
    std::vector<TParam>& ToList() { return _list; }

private:
    std::vector<TParam> _list;
};

class CustomEventStringParamGroup : public CustomEventParamGroup<CustomEventStringParam, std::string> {};
class CustomEventLongParamGroup : public CustomEventParamGroup<CustomEventLongParam, int64_t> {};
class CustomEventDoubleParamGroup : public CustomEventParamGroup<CustomEventDoubleParam, double> {};

// Custom event names of the interstitial path, sent without parameters.
enum class EInterstitialAdsFunnel : int32_t {
    // The values run from 0 to 11 without a gap because they index the name table; a new step
    // needs an entry there at the same position.
    ADFN_ISC_S = 0,
    ADFN_ISC_1_CHECK = 1,
    ADFN_ISC_2_ON = 2,
    ADFN_ISC_3_LV = 3,
    ADFN_ISC_4_INTER = 4,
    ADFN_ISC_5_N_N = 5,
    ADFN_ISC_6_TRY = 6,
    ADFN_ISC_7_CALLBACK = 7,
    ADFN_ISC_8_ID = 8,
    ADFN_ISC_9_READY = 9,
    ADFN_ISC_10_CALL = 10,
    ADFN_ISC_E = 11,
};
// The value name; the decimal value for a value outside the list.
std::string ToString(EInterstitialAdsFunnel v);

namespace Handlers {
// Both enums here index name tables as well, so their values must stay consecutive from 0.
enum class EFunnelCategory : int32_t { Tutorial = 0, Normal = 1 };
enum class EFunnelAction : int32_t { Start = 0, End = 1, Open = 2 };
std::string ToString(EFunnelCategory v);
std::string ToString(EFunnelAction v);
}  // namespace Handlers

}  // namespace Korvane::Core::AnalyticsV2
