/*
 * Overlays the packed remote configuration with values from the ByteBrew service. Init creates the
 * SDK object and then starts the SDK; UpdateRemoveConfig asks for a refresh and does its work in
 * the callback, where each record's value is fetched, cleaned by CleanValue and written back if it
 * differs. The caller learns through its own callback whether at least one record changed.
 */
#include "appcore/ABTest/ByteBrewABTestHelper.h"

#include <regex>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "platform/remoteconfig/ByteBrew.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Korvane::Core::ABTestHelper {

namespace {

Korvane::Util::LogClassPrinter& Printer() {
    static Korvane::Util::LogClassPrinter printer("ByteBrewABTestHelper", "#ee82ee");
    return printer;
}

constexpr const char* kTemplatePath = "ByteBrew";
constexpr const char* kUpdatedCall = "ByteBrew.RemoteConfigsUpdated";

}  // namespace

std::string ByteBrewABTestHelper::CleanValue(std::string_view remote) {
    // In the class, "+-=" is the range from '+' to '=' (code points 43 to 61).
    static const std::regex disallowed("[^a-zA-Z0-9,./<>?;:~!@#$%^&*()_+-=`]");
    // The pattern is negated, so each match is a character to drop: "1.5 s" comes out as "1.5s".
    // The regex is static and is compiled once, on the first call.
    return std::regex_replace(std::string(remote), disallowed, "");
}

void ByteBrewABTestHelper::Init() {
    auto& fp = Printer().GetFuncPrinter("Init");
    fp.Begin();
    auto sdkTemplate = engine::Resources::Load<engine::Template>(kTemplatePath);
    if (!sdkTemplate) {
        engine::Debug::LogError("[ByteBrewABTestHelper.Init] ByteBrew 프리팹 로드에 실패했습니다.");
        return;
    }
    engine::GameObject* sdk = engine::Instantiate(*sdkTemplate);
    if (!sdk) {
        engine::Debug::LogError("[ByteBrewABTestHelper.Init] ByteBrew 오브젝트 생성에 실패했습니다.");
        return;
    }
    sdk->SetName(kTemplatePath);
    // Reached only once the SDK object exists; a failed load or instantiation returns before the
    // SDK is asked to initialise.
    platform::ByteBrew::InitializeByteBrew();
    fp.End(engine::Format("result: {0}", platform::ByteBrew::IsByteBrewInitialized()));
}

bool ByteBrewABTestHelper::IsInited() { return platform::ByteBrew::IsByteBrewInitialized(); }

void ByteBrewABTestHelper::UpdateRemoveConfig(DoneCallback doneCallback) {
    auto& fp = Printer().GetFuncPrinter("UpdateRemoveConfig");
    fp.Begin();
    fp.Call(kUpdatedCall);
    // The callback may run after this method has returned, so it owns doneCallback by move. It
    // holds fp by reference, so the printer behind it has to live until then.
    platform::ByteBrew::RemoteConfigsUpdated([&fp, doneCallback = std::move(doneCallback)] {
        using Korvane::Statics::DataBase;
        using Korvane::Statics::RemoteConfig;
        fp.Callback(kUpdatedCall);
        const auto records = DataBase::GetValues<RemoteConfig>(DataBase::TYPE_BY::KEY);
        if (records.empty()) {
            fp.End("not found remoteconfig. isChanged: FALSE");
            if (doneCallback) doneCallback(false);
            return;
        }
        bool isChanged = false;
        for (const auto& record : records) {
            const std::string remote = platform::ByteBrew::GetRemoteConfigForKey(record->key, "");
            const std::string clean = CleanValue(remote);
            fp.Log("key: " + record->key + ",  cur: " + record->value + ",  new: " + clean);
            // The comparison uses the cleaned text, so a remote "10 " against a stored "10" is no
            // change.
            if (!clean.empty() && clean != record->value) {
                // The records are pointer-like, so the write reaches the row itself although the
                // list and the loop variable are const.
                record->value = clean;
                isChanged = true;
            }
        }
        fp.End(engine::Format("isChanged: {0}", isChanged));
        // Called after the loop, so the listener sees every row already updated.
        if (doneCallback) doneCallback(isChanged);
    });
}

}  // namespace Korvane::Core::ABTestHelper
