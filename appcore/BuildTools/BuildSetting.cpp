/*
 * Resolves the build settings from several layers and serves them through static getters. Most
 * getters go through Read to singleton(), which loads the asset and keeps it in Kept(); OnLoaded
 * lays the environment and the local JSON file over the fields and then clears leftover
 * placeholders. Two tables of member pointers, one for text and one for switches, drive those
 * overlays, so a field in neither table can come from the asset only. The static getters return
 * copies, which stay valid after Release.
 */
#include "appcore/BuildTools/BuildSetting.h"
#include "engine/core/JsonParse.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"

namespace Korvane::BuildTools {

ENGINE_REGISTER_SETTINGS(BuildSetting, "Korvane::BuildTools::BuildSetting");

namespace {

std::shared_ptr<BuildSetting>& Kept() {
    static std::shared_ptr<BuildSetting> instance;
    return instance;
}
// Keeps the missing-asset error to one log line however many getters are called; Release clears
// it, so a later failed load is reported again.
bool g_reportedMissing = false;

// Text fields that may come from outside the repository; env is null for those that only the
// local settings file may set.
struct TextField {
    const char* name;
    // Pointer to member: it names the field without an object, so one static table serves
    // whichever instance OnLoaded runs on.
    std::string BuildSetting::* member;
    const char* env;
};
// Drives three passes: the environment, the local file and the placeholder sweep. A new text field
// needs a row here as well as a line in Reflect, or none of the three will touch it.
const std::vector<TextField>& TextFields() {
    static const std::vector<TextField> fields = {
        {"_code", &BuildSetting::_code, nullptr},
        {"_adjust", &BuildSetting::_adjust, "ASHGROVE_ADJUST_KEY"},
        {"_adjust_secret", &BuildSetting::_adjust_secret, "ASHGROVE_ADJUST_SECRET"},
        {"_apple_store_id", &BuildSetting::_apple_store_id, nullptr},
        {"_slack", &BuildSetting::_slack, nullptr},
        {"_developerId", &BuildSetting::_developerId, nullptr},
        {"_rewardedVideo_aos", &BuildSetting::_rewardedVideo_aos, "ASHGROVE_AD_UNIT_REWARDED_AOS"},
        {"_interstitial_aos", &BuildSetting::_interstitial_aos, "ASHGROVE_AD_UNIT_INTERSTITIAL_AOS"},
        {"_banner_aos", &BuildSetting::_banner_aos, "ASHGROVE_AD_UNIT_BANNER_AOS"},
        {"_rewardedVideo_ios", &BuildSetting::_rewardedVideo_ios, "ASHGROVE_AD_UNIT_REWARDED_IOS"},
        {"_interstitial_ios", &BuildSetting::_interstitial_ios, "ASHGROVE_AD_UNIT_INTERSTITIAL_IOS"},
        {"_banner_ios", &BuildSetting::_banner_ios, "ASHGROVE_AD_UNIT_BANNER_IOS"},
        {"_mrec_aos", &BuildSetting::_mrec_aos, "ASHGROVE_AD_UNIT_MREC_AOS"},
        {"_mrec_ios", &BuildSetting::_mrec_ios, "ASHGROVE_AD_UNIT_MREC_IOS"},
        {"_appopen_ads_aos", &BuildSetting::_appopen_ads_aos, "ASHGROVE_AD_UNIT_APPOPEN_AOS"},
        {"_appopen_ads_ios", &BuildSetting::_appopen_ads_ios, "ASHGROVE_AD_UNIT_APPOPEN_IOS"},
        {"_slackBotToken", &BuildSetting::_slackBotToken, "ASHGROVE_SLACK_BOT_TOKEN"},
        {"_adSdkKey", &BuildSetting::_adSdkKey, "ASHGROVE_AD_SDK_KEY"},
        {"_firebaseUrl", &BuildSetting::_firebaseUrl, nullptr},
    };
    return fields;
}

struct BoolField {
    const char* name;
    bool BuildSetting::* member;
};
// The switches have no environment column: apart from the asset, only the local file can set them.
const BoolField kBoolFields[] = {
    {"_dev", &BuildSetting::_dev},
    {"_isOnDebugLogAtReleaseMode", &BuildSetting::_isOnDebugLogAtReleaseMode},
};

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Runs f on the loaded settings, or returns the fallback when there is no asset. The fallback has
// exactly the type f returns, so f should return a value: a reference into the asset could outlive
// it. The local shared_ptr keeps the asset alive while f runs.
template <class F>
auto Read(F&& f, decltype(f(std::declval<const BuildSetting&>())) fallback) {
    std::shared_ptr<BuildSetting> s = BuildSetting::singleton();
    return s ? f(*s) : fallback;
}

std::string AdUnitOfPlatform(BuildSetting::AdUnit unit) {
    // AdUnitId returns a reference, but the lambda's deduced return type drops it, so the caller
    // gets its own string.
    return Read([unit](const BuildSetting& s) { return s.AdUnitId(unit, engine::Application::platform()); },
                std::string());
}

}  // namespace

std::shared_ptr<BuildSetting> BuildSetting::singleton() {
    std::shared_ptr<BuildSetting>& kept = Kept();
    if (!kept) {
        // A failed load leaves the kept pointer null, so each later call tries again; only the
        // error message is held to once.
        kept = engine::Resources::Load<BuildSetting>(RESOURCE_PATH);
        if (!kept && !g_reportedMissing) {
            // Set before the error is logged: App's log hook asks IS_DEV about errors and so can
            // come back into this function. With the flag set later, that inner call would log
            // again.
            g_reportedMissing = true;
            engine::Debug::LogError(std::string("[BuildSetting] the build settings asset \"") + RESOURCE_PATH +
                                    "\" is missing from the resources.");
        }
    }
    return kept;
}

void BuildSetting::Release() {
    Kept().reset();
    g_reportedMissing = false;
}

// A field listed here can be filled from the asset; overriding it from outside also takes a row in
// TextFields or kBoolFields.
void BuildSetting::Reflect(engine::FieldVisitor& v) {
    v.Field("_dev", _dev);
    v.Field("_code", _code);
    v.Field("_adjust", _adjust);
    v.Field("_adjust_secret", _adjust_secret);
    v.Field("_apple_store_id", _apple_store_id);
    v.Field("_slack", _slack);
    v.Field("_developerId", _developerId);
    v.Field("_rewardedVideo_aos", _rewardedVideo_aos);
    v.Field("_interstitial_aos", _interstitial_aos);
    v.Field("_banner_aos", _banner_aos);
    v.Field("_rewardedVideo_ios", _rewardedVideo_ios);
    v.Field("_interstitial_ios", _interstitial_ios);
    v.Field("_banner_ios", _banner_ios);
    v.Field("_mrec_aos", _mrec_aos);
    v.Field("_mrec_ios", _mrec_ios);
    v.Field("_appopen_ads_aos", _appopen_ads_aos);
    v.Field("_appopen_ads_ios", _appopen_ads_ios);
    v.Field("_partnerLogo", _partnerLogo);
    v.Field("_isOnDebugLogAtReleaseMode", _isOnDebugLogAtReleaseMode);
    v.Field("_slackBotToken", _slackBotToken);
    v.Field("_adSdkKey", _adSdkKey);
    v.Field("_firebaseUrl", _firebaseUrl);
}

void BuildSetting::OnLoaded() {
    // Example: the asset holds the placeholder in _adjust and ASHGROVE_ADJUST_KEY is "abc", so the
    // field becomes "abc". If the local file then has "_adjust": "xyz", the result is "xyz"; with
    // neither source, the placeholder is cleared at the end.
    for (const TextField& f : TextFields()) {
        if (!f.env) continue;
        const char* value = std::getenv(f.env);
        // A variable that is set but empty counts as not set and leaves the asset's value alone.
        // The local file differs: an empty text there does replace the value.
        if (value && *value) this->*f.member = value;
    }
    ApplyLocalFile();
    // Runs last so that a placeholder copied into the environment or the local file is emptied
    // too. Only an exact match counts; a longer text that contains the placeholder stays.
    for (const TextField& f : TextFields())
        if (this->*f.member == PLACEHOLDER) (this->*f.member).clear();
}

void BuildSetting::ApplyLocalFile() {
    const std::string path = engine::JoinPath(engine::Paths::PersistentDataPath(), LOCAL_SETTINGS_FILE);
    // Having no local file is the normal case and is not logged. Every early return in this method
    // keeps what the asset and the environment gave.
    if (!engine::FileExists(path)) return;
    std::string text;
    if (!engine::ReadFile(path, text)) {
        engine::Debug::LogWarning(std::string("[BuildSetting] ") + LOCAL_SETTINGS_FILE +
                                  " in the data folder cannot be read; the build settings stand.");
        return;
    }
    // Parse errors are not logged as they come: their text quotes the file.
    nlohmann::json doc;
    if (!engine::TryParseJson(text, doc) || !doc.is_object()) {
        engine::Debug::LogWarning(std::string("[BuildSetting] ") + LOCAL_SETTINGS_FILE +
                                  " in the data folder is not a JSON object; the build settings stand.");
        return;
    }
    // Collects field names only, for the closing log line, because the values can be keys.
    std::string applied;
    auto note = [&applied](const char* name) {
        if (!applied.empty()) applied += ", ";
        applied += name;
    };
    auto wrongKind = [](const char* name, const char* kind) {
        engine::Debug::LogWarning(std::string("[BuildSetting] ") + LOCAL_SETTINGS_FILE + ": field " + name +
                                  " is not " + kind + "; ignored.");
    };
    // The loop walks the table, not the file, so unknown names in the file pass without a message
    // and the log follows table order: {"_dev": true, "_adjust": "x"} is reported as "sets
    // _adjust, _dev."
    for (const TextField& f : TextFields()) {
        auto it = doc.find(f.name);
        if (it == doc.end()) continue;
        // One field of the wrong kind costs only that field; the others still apply. The check
        // must come before get<std::string>(), which throws on a number or null.
        if (!it->is_string()) {
            wrongKind(f.name, "text");
            continue;
        }
        this->*f.member = it->get<std::string>();
        note(f.name);
    }
    for (const BoolField& f : kBoolFields) {
        auto it = doc.find(f.name);
        if (it == doc.end()) continue;
        // Only JSON true and false pass. A 1 or "true" is reported and skipped, and the field
        // keeps its earlier value.
        if (!it->is_boolean()) {
            wrongKind(f.name, "true or false");
            continue;
        }
        this->*f.member = it->get<bool>();
        note(f.name);
    }
    if (!applied.empty())
        engine::Debug::Log(std::string("[BuildSetting] ") + LOCAL_SETTINGS_FILE + " sets " + applied + ".");
}

// The reference points into this asset, so it is good only while the asset lives and the field is
// unchanged. Callers that keep an id should copy it, as the static getters do.
const std::string& BuildSetting::AdUnitId(AdUnit unit, engine::RuntimePlatform platform) const {
    const bool android = platform == engine::RuntimePlatform::Android;
    switch (unit) {
        case AdUnit::Rewarded: return android ? _rewardedVideo_aos : _rewardedVideo_ios;
        case AdUnit::Interstitial: return android ? _interstitial_aos : _interstitial_ios;
        case AdUnit::Banner: return android ? _banner_aos : _banner_ios;
        case AdUnit::Mrec: return android ? _mrec_aos : _mrec_ios;
        case AdUnit::AppOpen: return android ? _appopen_ads_aos : _appopen_ads_ios;
    }
    // Reached only by a value outside the enumerators. The string is static, so the returned
    // reference does not dangle.
    return Empty();
}

bool BuildSetting::IS_DEV() {
    return Read([](const BuildSetting& s) { return s._dev; }, false);
}
std::string BuildSetting::CODE() {
    return Read([](const BuildSetting& s) { return s._code; }, std::string());
}
std::string BuildSetting::ADJUST_KEY() {
    return Read([](const BuildSetting& s) { return s._adjust; }, std::string());
}
std::string BuildSetting::ADJUST_SECRET() {
    return Read([](const BuildSetting& s) { return s._adjust_secret; }, std::string());
}
std::string BuildSetting::APPLE_STORE_ID() {
    return Read([](const BuildSetting& s) { return s._apple_store_id; }, std::string());
}
std::string BuildSetting::SLACK() {
    // The default channel covers two cases: no asset at all, and an empty field. A placeholder in
    // _slack ends as the second case, since OnLoaded clears it.
    return Read([](const BuildSetting& s) { return s._slack.empty() ? std::string(DEFAULT_SLACK_CHANNEL) : s._slack; },
                std::string(DEFAULT_SLACK_CHANNEL));
}
std::string BuildSetting::DEVELOPER_ID() {
    return Read([](const BuildSetting& s) { return s._developerId; }, std::string());
}
std::shared_ptr<engine::Asset> BuildSetting::PartnerLogo() {
    return Read([](const BuildSetting& s) { return s._partnerLogo; }, std::shared_ptr<engine::Asset>());
}
bool BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE() {
    const std::shared_ptr<BuildSetting>& kept = Kept();
    return kept && kept->_isOnDebugLogAtReleaseMode;
}
std::string BuildSetting::REWARDED_AD_ID() { return AdUnitOfPlatform(AdUnit::Rewarded); }
std::string BuildSetting::INTERSTITIAL_AD_ID() { return AdUnitOfPlatform(AdUnit::Interstitial); }
std::string BuildSetting::BANNER_AD_ID() { return AdUnitOfPlatform(AdUnit::Banner); }
std::string BuildSetting::MREC_AD_ID() { return AdUnitOfPlatform(AdUnit::Mrec); }
std::string BuildSetting::APPOPEN_AD_ID() { return AdUnitOfPlatform(AdUnit::AppOpen); }
std::string BuildSetting::SLACK_BOT_TOKEN() {
    return Read([](const BuildSetting& s) { return s._slackBotToken; }, std::string());
}
std::string BuildSetting::AD_SDK_KEY() {
    return Read([](const BuildSetting& s) { return s._adSdkKey; }, std::string());
}
std::string BuildSetting::FIREBASE_URL() {
    return Read([](const BuildSetting& s) { return s._firebaseUrl; }, std::string());
}

}  // namespace Korvane::BuildTools
