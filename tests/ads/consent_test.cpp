// The consent step: one answer on every path, the funnel of a first run, the marker file and the
// development build's debug request.
#include <cstdio>
#include <string>
#include <vector>

#include "appcore/Core/FileSaveUtil.h"
#include "tests/ads/AdsFixture.h"

using Korvane::Ads::UMPHelper;
using ads_test::Json;

namespace {

// Runs the consent step against a scripted consent SDK and counts how often the caller is
// answered. The configuration has to be set before the step starts, and time then passes in
// simulated seconds. What a first run reports is read back from the analytics journal, so tests
// that look at the funnel start the analytics sender beforehand. A marker file decides whether a
// run counts as the first.
class ConsentTest : public ads_test::AdsTest {
protected:
    // Runs the step with a consent section and returns how often it answered by `seconds`.
    int Run(const Json& section, double seconds = 1.0) {
        engine::PlatformConfig::Set(Json{{"consent", section}});
        int answers = 0;
        UMPHelper::RunUMPProc([&answers] { ++answers; });
        Seconds(seconds);
        return answers;
    }
    // The funnel steps sent, as their numbers.
    std::vector<int> Funnel() const {
        std::vector<int> out;
        std::ifstream in(In(platform::analytics::kJournalFileName));
        for (std::string line; std::getline(in, line);) {
            const Json j = Json::parse(line);
            // The journal holds other calls too; funnel steps are the design events sent to
            // GameAnalytics.
            if (j["service"] != "GameAnalytics" || j["call"] != "NewDesignEvent") continue;
            // The event carries the step's name and not its number, so the name of each value from
            // 0 to 19 is tried in turn. Reading line by line keeps the steps in the order they
            // were sent.
            for (int v = 0; v < 20; ++v)
                if (j["params"]["eventId"] ==
                    std::string("Normal:") + UMPHelper::ToString(static_cast<UMPHelper::EFunnelType>(v)) + ":Start")
                    out.push_back(v);
        }
        return out;
    }
};

// Whatever the outcome, the step answers once and leaves the marker behind, so a failed first run
// isn't counted as a first run again.
TEST_F(ConsentTest, FirstRunFunnelByOutcome) {
    struct Case {
        const char* name;
        Json section;
        // The paths split after step 2: a failed update goes on with 3, a successful one with 4. A
        // required form adds 12 and 13, then 14 if it can't be loaded or shown, or 15 if it is
        // shown, followed by 17 for consent and 18 for none.
        std::vector<int> funnel;
        // Whether an error is logged. Declining isn't an error, although ads can't be requested
        // afterwards either.
        bool errorLine;
        bool canRequestAds;
    } cases[] = {
        {"not required", Json::object(), {0, 1, 2, 4, 5, 7, 8}, false, true},
        {"form shown and accepted", {{"status", "Required"}}, {0, 1, 2, 4, 5, 12, 13, 15, 17}, false, true},
        {"form dismissed without consent", {{"status", "Required"}, {"formResult", "Required"}},
         {0, 1, 2, 4, 5, 12, 13, 15, 18}, false, false},
        {"update fails offline", {{"updateError", "offline"}}, {0, 1, 2, 3, 5, 6}, true, false},
        {"form fails to load", {{"status", "Required"}, {"formLoadError", "no form"}},
         {0, 1, 2, 4, 5, 12, 13, 14}, true, false},
        {"form fails to show", {{"status", "Required"}, {"formShowError", "busy"}}, {0, 1, 2, 4, 5, 12, 13, 14}, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Korvane::Core::AnalyticsV2::AnalyticsSender::Init();  // the funnel goes to GameAnalytics
        EXPECT_TRUE(UMPHelper::IsFirst());
        EXPECT_EQ(Run(c.section), 1);
        EXPECT_EQ(Funnel(), c.funnel);
        EXPECT_EQ(Count(engine::LogType::Error) > 0, c.errorLine);
        EXPECT_EQ(UMPHelper::HasConsentForAds(), c.canRequestAds);
        EXPECT_EQ(Decoded(UMPHelper::SAVE_FILE_NAME), "notfirst");
        EXPECT_FALSE(UMPHelper::IsFirst());
    }
}

// The marker silences the funnel alone: the form is still shown and the caller still answered.
TEST_F(ConsentTest, LaterRunsSendNoFunnelButStillAnswer) {
    Korvane::Core::AnalyticsV2::AnalyticsSender::Init();
    UMPHelper::MarkedAsNotFirst();
    EXPECT_EQ(Run({{"status", "Required"}}), 1);
    EXPECT_EQ(platform::ads::ump::ConsentForm::ShowCount(), 1);
    EXPECT_TRUE(Funnel().empty());
}

TEST_F(ConsentTest, AMarkerThatNoLongerReadsIsNoFirstRun) {
    Korvane::Core::AnalyticsV2::AnalyticsSender::Init();
    const std::string path = Korvane::Core::FileSaveUtil::PathOf(UMPHelper::SAVE_FILE_NAME, true);
    // An empty file and one that can't be decoded: the file's existence decides, not its content.
    for (const char* bytes : {"", "%%% not base64 %%%"}) {
        SCOPED_TRACE(bytes);
        // Opening with "wb" truncates, so the second pass starts from its own bytes and not from
        // what the first left.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(bytes, f);
        std::fclose(f);
        EXPECT_FALSE(UMPHelper::IsFirst());
        EXPECT_EQ(Run({{"status", "Required"}}), 1);
        EXPECT_TRUE(Funnel().empty());
    }
}

TEST_F(ConsentTest, SilentSdkAnswersOnceAfterTheTimeOut) {
    engine::PlatformConfig::Set(Json{{"consent", {{"neverAnswers", true}}}});
    // Counted here and not through Run, because one request is checked at three moments: none at
    // 9.5 s, one at 10.5 s, and still one after 20 s more.
    int answers = 0;
    UMPHelper::RunUMPProc([&answers] { ++answers; });
    Seconds(9.5);
    EXPECT_EQ(answers, 0);
    Seconds(1.0);
    EXPECT_EQ(answers, 1);  // as a failed update
    EXPECT_FALSE(UMPHelper::IsInited());
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.UMPHelper.UpdateConsentStatus] Failed to get the consent info:"),
              1u);
    Seconds(20);
    EXPECT_EQ(answers, 1);
}

// This one update error is answered like the others but kept out of the error log, whereas the
// offline error of the funnel test does log.
TEST_F(ConsentTest, PublisherConfigurationErrorIsNotLogged) {
    EXPECT_EQ(Run({{"updateError", "Failed to read publisher's account configuration"}}), 1);
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(ConsentTest, DevelopmentBuildResetsAndAsksAsInTheEea) {
    UseDevelopmentBuild();
    // Comes after the switch to the development build, so that resources loaded earlier are read
    // again.
    engine::Resources::UnloadAll();
    EXPECT_EQ(Run(Json::object()), 1);
    EXPECT_EQ(AdJournal("Ump", "Reset").size(), 1u);
    const auto updates = AdJournal("Ump", "Update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]["params"]["debugGeography"], 1);
    EXPECT_TRUE(Logged("[Korvane.UMPHelper.Init] PROC | FOR DEV"));

    // Inited once per run: a second step does not ask again.
    EXPECT_EQ(Run(Json::object()), 1);
    EXPECT_TRUE(Logged("[Korvane.UMPHelper.Init] STOP | Already inited"));
    // The caller was answered in both steps, yet the SDK was asked for an update once.
    EXPECT_EQ(platform::ads::ump::ConsentInformation::UpdateCount(), 1);
}

TEST_F(ConsentTest, CanRequestAdsBeforeInitIsAUsageError) {
    EXPECT_FALSE(UMPHelper::CanRequestAds());
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.UMPHelper.CanRequestAds] You must first initialize"), 1u);
    // Also false before the start, but without an error of its own: the total stays at the one
    // logged above.
    EXPECT_FALSE(UMPHelper::HasConsentForAds());
    EXPECT_EQ(Count(engine::LogType::Error), 1u);
}

}  // namespace
