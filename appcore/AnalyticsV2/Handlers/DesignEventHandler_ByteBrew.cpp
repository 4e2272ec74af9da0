/*
 * Sends each design event to ByteBrew as one custom event with its categories, name, optional
 * value and a running call number. The SendEvent overloads all pass through Send and mark the
 * parts they lack with null or nullopt. Send takes the call number from AddCallCount, which keeps
 * it in PlayerPrefs, so numbering does not restart with each handler object.
 */
#include "appcore/AnalyticsV2/Handlers/DesignEventHandler_ByteBrew.h"

#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/remoteconfig/ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

int DesignEventHandler_ByteBrew::AddCallCount(const std::string& eventName) {
    const std::string key = CALL_COUNT_PREF_PREFIX + eventName;
    // A missing key reads as 0, so three calls for "boss" return 0, 1 and 2 and leave 3 stored
    // under "deh_bb_boss".
    const int count = engine::PlayerPrefs::GetInt(key, 0);
    engine::PlayerPrefs::SetInt(key, count + 1);
    return count;
}

void DesignEventHandler_ByteBrew::Send(const std::string* mainCategory, const std::string* subCategory1,
                                       const std::string* subCategory2, const std::string& eventName,
                                       std::optional<float> eventValue) {
    // Each call moves the stored counter, so it is made exactly once per event.
    const int count = AddCallCount(eventName);
    platform::ByteBrewParameters p;
    p[KEY_CALL_COUNT] = engine::ToString(count);
    // A null part leaves its key out altogether, whereas an empty string still counts as present
    // and gets its key.
    if (mainCategory) p[KEY_CATEGORY_MAIN] = *mainCategory;
    if (subCategory1) p[KEY_CATEGORY_SUB_1] = *subCategory1;
    if (subCategory2) p[KEY_CATEGORY_SUB_2] = *subCategory2;
    p[KEY_EVENT_NAME] = eventName;
    // The test is for presence, not for a non-zero number, so a value of 0 is sent too.
    if (eventValue) p[KEY_EVENT_VALUE] = engine::ToString(*eventValue);
    // The main category, when there is one, names the ByteBrew event: ("shop", "open") sends
    // "shop" with event_name "open", while ("open") alone sends "open".
    platform::ByteBrew::NewCustomEvent(mainCategory ? *mainCategory : eventName, p);
}

void DesignEventHandler_ByteBrew::SendEvent(const std::string& eventName) {
    Send(nullptr, nullptr, nullptr, eventName, std::nullopt);
}
void DesignEventHandler_ByteBrew::SendEvent(const std::string& eventName, float eventValue) {
    Send(nullptr, nullptr, nullptr, eventName, eventValue);
}
void DesignEventHandler_ByteBrew::SendEvent(const std::string& category, const std::string& eventName) {
    // The pointers refer to the caller's strings; Send reads them before it returns and stores
    // none of them.
    Send(&category, nullptr, nullptr, eventName, std::nullopt);
}
void DesignEventHandler_ByteBrew::SendEvent(const std::string& category, const std::string& eventName,
                                            float eventValue) {
    Send(&category, nullptr, nullptr, eventName, eventValue);
}
void DesignEventHandler_ByteBrew::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                            const std::string& eventName) {
    Send(&mainCategory, &subCategory, nullptr, eventName, std::nullopt);
}
void DesignEventHandler_ByteBrew::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                            const std::string& eventName, float eventValue) {
    Send(&mainCategory, &subCategory, nullptr, eventName, eventValue);
}
void DesignEventHandler_ByteBrew::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                            const std::string& subCategory2, const std::string& eventName) {
    Send(&mainCategory, &subCategory1, &subCategory2, eventName, std::nullopt);
}
void DesignEventHandler_ByteBrew::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                            const std::string& subCategory2, const std::string& eventName,
                                            float eventValue) {
    Send(&mainCategory, &subCategory1, &subCategory2, eventName, eventValue);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
