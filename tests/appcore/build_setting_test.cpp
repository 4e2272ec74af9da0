// Build settings: placeholders read empty, secrets from the environment and from the local
// settings file (which wins), never in the log; ad unit ids per platform; the missing asset.
#include "appcore/BuildTools/BuildSetting.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/resources/Resources.h"

#include "SaveFolderFixture.h"

using Korvane::BuildTools::BuildSetting;

namespace {

const char* const kEnvNames[] = {
    "ASHGROVE_ADJUST_KEY",         "ASHGROVE_ADJUST_SECRET",          "ASHGROVE_SLACK_BOT_TOKEN",
    "ASHGROVE_AD_SDK_KEY",         "ASHGROVE_AD_UNIT_REWARDED_AOS",   "ASHGROVE_AD_UNIT_REWARDED_IOS",
    "ASHGROVE_AD_UNIT_BANNER_IOS", "ASHGROVE_AD_UNIT_INTERSTITIAL_IOS",
};

class BuildSettingTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::Debug::SetFilterLogType(engine::LogType::Log);  // every line reaches the hook
        for (const char* name : kEnvNames) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        engine::Paths::SetResourcePath(std::string(ASHGROVE_FIXTURE_DIR) + "/resources");
        Reload();
    }
    void TearDown() override {
        for (auto& [name, v] : saved) {
            if (v)
                ::setenv(name.c_str(), v->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        engine::Resources::UnloadAll();
        BuildSetting::Release();
        engine::Paths::SetResourcePath("");
        SaveFolderFixture::TearDown();
    }
    // The asset is read again at the next access.
    static void Reload() {
        engine::Resources::UnloadAll();
        BuildSetting::Release();
    }
    void WriteLocal(const std::string& text) const { WriteRaw(BuildSetting::LOCAL_SETTINGS_FILE, text); }
    void ExpectNotLogged(const std::string& secret) const {
        for (const auto& l : lines) EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(BuildSettingTest, PlaceholdersReadEmptyAndPlainValuesStand) {
    EXPECT_FALSE(BuildSetting::IS_DEV());
    EXPECT_EQ(BuildSetting::CODE(), "fixture");
    EXPECT_EQ(BuildSetting::DEVELOPER_ID(), "U-fixture");
    EXPECT_EQ(BuildSetting::ADJUST_KEY(), "");
    EXPECT_EQ(BuildSetting::ADJUST_SECRET(), "");
    EXPECT_EQ(BuildSetting::SLACK_BOT_TOKEN(), "");
    EXPECT_EQ(BuildSetting::AD_SDK_KEY(), "");
    EXPECT_EQ(BuildSetting::REWARDED_AD_ID(), "");
    EXPECT_EQ(BuildSetting::PartnerLogo(), nullptr);
    EXPECT_EQ(BuildSetting::SLACK(), BuildSetting::DEFAULT_SLACK_CHANNEL);  // empty channel
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(BuildSettingTest, SecretsComeFromTheEnvironmentAndTheLocalFileWins) {
    struct Case {
        const char* name;
        const char* env;    // null: unset
        const char* local;  // null: no settings.json
        std::string want;
    };
    const Case cases[] = {
        {"neither", nullptr, nullptr, ""},
        {"environment", "env-key-1111", nullptr, "env-key-1111"},
        {"empty environment", "", nullptr, ""},
        {"local file", nullptr, R"({"_adjust": "file-key-2222"})", "file-key-2222"},
        {"both: the file wins", "env-key-3333", R"({"_adjust": "file-key-4444"})", "file-key-4444"},
        {"file without the field", "env-key-5555", R"({"_code": "x"})", "env-key-5555"},
        {"placeholder in the file", "env-key-6666", R"({"_adjust": "SET_IN_ENVIRONMENT"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env)
            ::setenv("ASHGROVE_ADJUST_KEY", c.env, 1);
        else
            ::unsetenv("ASHGROVE_ADJUST_KEY");
        engine::RemoveFile(In(BuildSetting::LOCAL_SETTINGS_FILE));
        if (c.local) WriteLocal(c.local);
        Reload();
        EXPECT_EQ(BuildSetting::ADJUST_KEY(), c.want);
    }
    for (const char* secret : {"env-key-1111", "file-key-2222", "env-key-3333", "file-key-4444", "env-key-5555"})
        ExpectNotLogged(secret);
}

TEST_F(BuildSettingTest, EverySecretHasItsVariableAndTheFileSetsSwitches) {
    ::setenv("ASHGROVE_ADJUST_SECRET", "(1, 2, 3, 4, 5)", 1);
    ::setenv("ASHGROVE_SLACK_BOT_TOKEN", "xoxb-secret-token", 1);
    ::setenv("ASHGROVE_AD_SDK_KEY", "sdk-secret-key", 1);
    ::setenv("ASHGROVE_AD_UNIT_REWARDED_IOS", "ios-rewarded-env", 1);
    ::setenv("ASHGROVE_AD_UNIT_REWARDED_AOS", "aos-rewarded-env", 1);
    WriteLocal(R"({"_dev": true, "_isOnDebugLogAtReleaseMode": false, "_slack": "C-local",
                   "_banner_ios": "ios-banner-local"})");
    Reload();
    EXPECT_FALSE(BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE());  // not loaded yet: false, and no load
    EXPECT_TRUE(BuildSetting::IS_DEV());
    EXPECT_FALSE(BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE());
    EXPECT_EQ(BuildSetting::ADJUST_SECRET(), "(1, 2, 3, 4, 5)");
    EXPECT_EQ(BuildSetting::SLACK_BOT_TOKEN(), "xoxb-secret-token");
    EXPECT_EQ(BuildSetting::AD_SDK_KEY(), "sdk-secret-key");
    EXPECT_EQ(BuildSetting::SLACK(), "C-local");
    EXPECT_EQ(BuildSetting::REWARDED_AD_ID(), "ios-rewarded-env");  // this desktop is not Android
    EXPECT_EQ(BuildSetting::BANNER_AD_ID(), "ios-banner-local");
    // The field names that were set are logged, never their values.
    EXPECT_TRUE(Logged("[BuildSetting] settings.json sets _slack, _banner_ios, _dev, _isOnDebugLogAtReleaseMode."));
    for (const char* secret : {"1, 2, 3", "xoxb-secret-token", "sdk-secret-key", "ios-rewarded-env", "aos-rewarded-env",
                               "ios-banner-local"})
        ExpectNotLogged(secret);
}

TEST_F(BuildSettingTest, ReleaseSwitchIsReadFromTheLoadedAssetOnly) {
    EXPECT_FALSE(BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE());
    BuildSetting::singleton();
    EXPECT_TRUE(BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE());
}

TEST_F(BuildSettingTest, AdUnitIdsFollowThePlatform) {
    auto s = BuildSetting::singleton();
    ASSERT_TRUE(s);
    using U = BuildSetting::AdUnit;
    struct Case {
        U unit;
        const char* aos;
        const char* ios;
    };
    const Case cases[] = {
        {U::Rewarded, "", ""},  // placeholders
        {U::Interstitial, "aos-interstitial", "ios-interstitial"},
        {U::Banner, "aos-banner", "ios-banner"},
        {U::Mrec, "aos-mrec", "ios-mrec"},
        {U::AppOpen, "aos-appopen", "ios-appopen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->AdUnitId(c.unit, engine::RuntimePlatform::Android), c.aos);
        for (auto other : {engine::RuntimePlatform::IPhonePlayer, engine::RuntimePlatform::LinuxPlayer,
                           engine::RuntimePlatform::WindowsPlayer, engine::RuntimePlatform::OSXPlayer})
            EXPECT_EQ(s->AdUnitId(c.unit, other), c.ios);
    }
    EXPECT_EQ(BuildSetting::INTERSTITIAL_AD_ID(), "ios-interstitial");
    EXPECT_EQ(BuildSetting::MREC_AD_ID(), "ios-mrec");
    EXPECT_EQ(BuildSetting::APPOPEN_AD_ID(), "ios-appopen");
}

TEST_F(BuildSettingTest, BadLocalFilesAreIgnoredWithoutQuotingThem) {
    ::setenv("ASHGROVE_ADJUST_KEY", "env-key-7777", 1);
    WriteLocal(R"({"_adjust": "file-key-8888", )");  // cut off
    Reload();
    EXPECT_EQ(BuildSetting::ADJUST_KEY(), "env-key-7777");
    EXPECT_TRUE(Logged("[BuildSetting] settings.json in the data folder is not a JSON object; the build settings stand."));

    WriteLocal(R"({"_adjust": 12345678, "_dev": "yes"})");
    Reload();
    EXPECT_EQ(BuildSetting::ADJUST_KEY(), "env-key-7777");
    EXPECT_FALSE(BuildSetting::IS_DEV());
    EXPECT_TRUE(Logged("[BuildSetting] settings.json: field _adjust is not text; ignored."));
    EXPECT_TRUE(Logged("[BuildSetting] settings.json: field _dev is not true or false; ignored."));
    for (const char* secret : {"env-key-7777", "file-key-8888", "12345678"}) ExpectNotLogged(secret);
}

TEST_F(BuildSettingTest, MissingAssetIsOnePackagingError) {
    engine::Paths::SetResourcePath(dir.string());  // holds no Korvane/BuildSetting
    Reload();
    EXPECT_EQ(BuildSetting::singleton(), nullptr);
    EXPECT_FALSE(BuildSetting::IS_DEV());
    EXPECT_EQ(BuildSetting::CODE(), "");
    EXPECT_EQ(BuildSetting::SLACK(), BuildSetting::DEFAULT_SLACK_CHANNEL);
    EXPECT_FALSE(BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE());
    EXPECT_EQ(Count(engine::LogType::Error, "[BuildSetting] the build settings asset \"Korvane/BuildSetting\""), 1u);
}

TEST_F(BuildSettingTest, TheShippedAssetLoadsWithPlaceholdersOnly) {
    engine::Paths::SetResourcePath("");  // the game's own resources
    Reload();
    auto s = BuildSetting::singleton();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->typeName(), "Korvane::BuildTools::BuildSetting");
    EXPECT_EQ(s->_adjust, "");
    EXPECT_EQ(s->_slackBotToken, "");
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

}  // namespace
