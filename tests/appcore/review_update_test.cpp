// The store review prompt's steps and the update notice's refusals.
#include <gtest/gtest.h>

#include "SaveFolderFixture.h"
#include "appcore/Core/InappReview.h"
#include "appcore/Core/UpdateNotifyHelper.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"

namespace {

using Korvane::Core::InappReview;
using Korvane::Core::UpdateNotifyHelper;

class ReviewUpdateTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::World::Reset();
        engine::MainThread::Clear();
        engine::Time::Reset();
        engine::SceneManager::SetBuildList({{"Empty", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        engine::PlatformConfig::Clear();
        engine::Paths::SetResourcePath("");
        engine::Resources::UnloadAll();
        UpdateNotifyHelper::ResetStatics();
        engine::World::Reset();
        SaveFolderFixture::TearDown();
    }
    std::vector<std::string> ReviewLines() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.text.rfind("Review - ", 0) == 0) out.push_back(l.text);
        return out;
    }
};

TEST_F(ReviewUpdateTest, ReviewRequestThenLaunchByStoreAnswer) {
    struct Case {
        const char* platform;
        std::vector<std::string> expected;
    } cases[] = {
        {R"({})",
         {"Review - Request", "Review - Wait", "Review - Complete", "Review - LaunchReviewFlow",
          "Review - LaunchReviewFlow - complete"}},
        {R"({"review": {"requestError": "PlayStoreNotFound"}})",
         {"Review - Request", "Review - Wait", "Review - Complete", "Review - ErrorCode : $PlayStoreNotFound"}},
        {R"({"review": {"launchError": "ErrorLaunchingFlow"}})",
         {"Review - Request", "Review - Wait", "Review - Complete", "Review - LaunchReviewFlow",
          "Review - LaunchReviewFlow - complete", "Review - LaunchReviewFlow - ErrorLaunchingFlow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        lines.clear();
        engine::PlatformConfig::Set(nlohmann::ordered_json::parse(c.platform));
        InappReview::Show();
        // The store answers on later frames, never inside the call.
        EXPECT_EQ(ReviewLines(), (std::vector<std::string>{"Review - Request", "Review - Wait"}));
        for (int i = 0; i < 5; ++i) engine::FrameLoop::Step(1.0 / 60.0);
        EXPECT_EQ(ReviewLines(), c.expected);
    }
}

TEST_F(ReviewUpdateTest, UpdatePopupWithoutSettingsAnswersNotNowAtOnce) {
    engine::Paths::SetResourcePath(dir.string());  // an empty resource folder: no settings asset
    int answers = 0;
    UpdateNotifyHelper::EResult got = UpdateNotifyHelper::EResult::Update;
    UpdateNotifyHelper::ShowPopup([&](UpdateNotifyHelper::EResult r) {
        ++answers;
        got = r;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, UpdateNotifyHelper::EResult::NotNow);
    EXPECT_FALSE(UpdateNotifyHelper::IsVisiblePopup());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "[UpdateNorifyHelper.TryLoadView] 셋팅 로드에 실패했습니다.");
    UpdateNotifyHelper::HidePopup();  // nothing shows: nothing happens
    EXPECT_EQ(answers, 1);
}

}  // namespace
