// A season event's bonus for a rewarded video: the candidates, the saved offer, the cool-down and
// the crediting of a watched bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/season_event/SeasonEventFixture.h"

namespace season_event_test {
namespace {

using Ashgrove::SeasonEvent::Core::AdsWatchingInfo;
using Ashgrove::SeasonEvent::Core::EQuestState;
using Ashgrove::SeasonEvent::Core::EventManager;
using Korvane::Tidewell::Ads::AdsHelper;

// Shipped Snack candidates: 201 x5, 202 x4, 203 x4, 204 x3, 205 x3; cool-down 1800 s.
class AdsBonusTest : public SeasonEventTest {
protected:
    void SetUp() override {
        SeasonEventTest::SetUp();
        At(DateTime(2026, 12, 22, 10, 0, 0));
        Rewarded("earned");
    }
    // Goes through Instance() on each call, so it can be used again after Restart(). The first
    // call makes the manager, which reads its saved files then; files a test wants read must be
    // written before it.
    static AdsWatchingInfo& Ads() { return *SnackEventManager::Instance().GetAdsWatchingInfo(); }
    static ECurrencyType Offer() {
        const auto* r = Ads().CurrentReward();
        return r ? r->CurrencyTypeEnum() : ECurrencyType::Unknown;
    }
    // Asks for the bonus and lets the video answer; the answers given.
    static std::vector<bool> Watch(EventManager& event, int frames = 3) {
        // The callback writes into this local vector, so the answer has to come within the frames
        // run here; a later one would reach a vector that is gone. Keeping a list instead of one
        // bool shows a missing or a doubled answer as well.
        std::vector<bool> answers;
        event.OnTryGetRewardWithAds([&answers](bool ok) { answers.push_back(ok); });
        Frame(frames);
        return answers;
    }
    static std::vector<ECurrencyType> All() {
        return {ECurrencyType::Snack_CupCake_Blue, ECurrencyType::Snack_Donut_Black, ECurrencyType::Snack_Donut_Pink,
                ECurrencyType::Snack_Pudding, ECurrencyType::Snack_CupCake_Pink};
    }
};

TEST_F(AdsBonusTest, CandidatesLeaveOutCompletedQuestsAndTheOfferIsSaved) {
    // State "2" is Complete and 45 is this quest's target. The file has to exist before Ads() is
    // first called below, because the candidates are worked out with it when the manager is made.
    WriteEncoded("_202", R"({"snack_ca":"45","snack_qs":"2"})");
    auto candidates = Ads().Candidates();
    EXPECT_EQ(candidates, (std::vector<ECurrencyType>{ECurrencyType::Snack_CupCake_Blue, ECurrencyType::Snack_Donut_Pink,
                                                      ECurrencyType::Snack_Pudding, ECurrencyType::Snack_CupCake_Pink}));
    EXPECT_EQ(Ads().IntervalForWatchAds(), 1800);
    EXPECT_EQ(Ads().LastDateForWatchAds(), DateTime::MinValue());
    ASSERT_NE(Ads().CurrentReward(), nullptr);
    EXPECT_NE(Offer(), ECurrencyType::Snack_Donut_Black);
    EXPECT_EQ(Decoded("snack_aac_awi_cr"), std::to_string(static_cast<int>(Offer())));
    // Drawing again and again only ever gives a candidate.
    for (int i = 0; i < 40; ++i) {
        Ads().CalcCurrentReward();
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), Offer()), candidates.end());
    }
}

TEST_F(AdsBonusTest, ASavedOfferIsKeptWhileItIsStillACandidate) {
    struct Case {
        const char* saved;
        const char* completeQuest;  // quest file to mark complete first, if any
        // "203" is a live candidate and is kept. "202" is a real currency whose quest the case
        // completes, "0" is what an empty offer is saved as, "777" is no candidate and "abc" is no
        // number; these four lead to a new draw.
        bool kept;
    } cases[] = {
        {"203", nullptr, true},
        {"202", "_202", false},
        {"0", nullptr, false},
        {"777", nullptr, false},
        {"abc", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Restart();
        lines.clear();
        // The second case leaves a completed quest file for 202 behind, and it would take that
        // currency out of the later cases' candidates. Removing it, like the two writes below, has
        // to happen before Instance() reads the files.
        std::filesystem::remove(In(Korvane::Core::ExtensionMethod::EncodeToBase64("_202")));
        WriteEncoded("snack_aac_awi_cr", c.saved);
        if (c.completeQuest) WriteEncoded(c.completeQuest, R"({"snack_ca":"45","snack_qs":"2"})");
        SnackEventManager::Instance();
        // A new draw can give the very currency that was saved, so comparing offers would not show
        // whether one took place. The log line of CalcCurrentReward does, and clearing the lines
        // above ties the count to this case.
        const bool drew = Count(engine::LogType::Log, "[Korvane.SnackEvent.AdsWatchingInfo_Snack.CalcCurrentReward]") > 0;
        EXPECT_EQ(drew, !c.kept);
        if (c.kept) {
            EXPECT_EQ(Offer(), ECurrencyType::Snack_Donut_Pink);
        }
        EXPECT_NE(Offer(), ECurrencyType::Unknown);
        if (c.completeQuest) {
            EXPECT_NE(Offer(), ECurrencyType::Snack_Donut_Black);
        }
    }
}

TEST_F(AdsBonusTest, AWatchedBonusIsCreditedAndStartsTheCoolDown) {
    WriteEncoded("snack_aac_awi_cr", "203");
    ASSERT_EQ(Offer(), ECurrencyType::Snack_Donut_Pink);  // x4
    // Ten pieces in the store and, through UpdateEvent(), ten in the quest; the bonus of 4 must
    // then bring both to 14.
    SetBalance(ECurrencyType::Snack_Donut_Pink, 10);
    SnackEventManager::Instance().UpdateEvent();
    const int requests = AdsHelper::RequestCount();

    EXPECT_EQ(Watch(SnackEventManager::Instance()), std::vector<bool>{true});
    EXPECT_EQ(AdsHelper::RequestCount(), requests + 1);
    EXPECT_EQ(Balance(ECurrencyType::Snack_Donut_Pink), 14);
    EXPECT_EQ(SnackEventManager::Instance().GetQuestWithIndex(2)->CurrentAmount(), 14);
    EXPECT_EQ(Decoded("snack_asc_awi_ld"), "2026/12/22 10:00:00");  // when the answer came
    EXPECT_TRUE(Count(engine::LogType::Log, "SaveLastDate ") > 0);
    EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());

    // Twenty minutes later the cool-down still runs: refused without a video.
    At(engine::Clock::Now().AddMinutes(20));
    EXPECT_EQ(Watch(SnackEventManager::Instance()), std::vector<bool>{false});
    EXPECT_EQ(AdsHelper::RequestCount(), requests + 1);
    EXPECT_EQ(Count(engine::LogType::Warning, "[Korvane.SnackEvent.AdsWatchingInfo_Snack.TryWatchToAds] 아직 쿨타임 남아있는데 호출됨. endDate: "), 1u);

    // After a restart at the end of the cool-down the video is shown again.
    At(engine::Clock::Now().AddMinutes(10).AddSeconds(1));
    Restart();
    EXPECT_EQ(Watch(SnackEventManager::Instance()), std::vector<bool>{true});
    EXPECT_TRUE(Logged("LoadLastDate 2026/12/22 10:00:00"));
    EXPECT_EQ(AdsHelper::RequestCount(), requests + 2);
}

TEST_F(AdsBonusTest, ABonusTheStoreRefusesIsNotPaidAndTheQuestStays) {
    WriteEncoded("snack_aac_awi_cr", "203");
    ASSERT_EQ(Offer(), ECurrencyType::Snack_Donut_Pink);  // x4
    SetBalance(ECurrencyType::Snack_Donut_Pink, INT_MAX - 1);  // the bonus would pass INT_MAX
    EXPECT_EQ(Watch(SnackEventManager::Instance()), std::vector<bool>{false});
    EXPECT_EQ(Balance(ECurrencyType::Snack_Donut_Pink), INT_MAX - 1);
    // The quest was loaded at 0 and UpdateEvent() has not been called since the balance was set.
    // Had the refused bonus still updated the quests, this one would have jumped to its target of
    // 60 and become Complete.
    EXPECT_EQ(SnackEventManager::Instance().GetQuestWithIndex(2)->CurrentAmount(), 0);
    EXPECT_EQ(SnackEventManager::Instance().GetQuestWithIndex(2)->QuestStateEnum(), EQuestState::Live);
}

TEST_F(AdsBonusTest, AVideoThatDoesNotPayChangesNothing) {
    // The rounds share one manager, without a restart between them, so an answer that started the
    // cool-down or changed the offer would upset the rounds after it too.
    for (const char* answer : {"closed", "fail", "load_fail", "timeout"}) {
        SCOPED_TRACE(answer);
        Rewarded(answer);
        const ECurrencyType offer = Offer();
        const int before = Balance(offer);
        EXPECT_EQ(Watch(SnackEventManager::Instance(), 20), std::vector<bool>{false});
        EXPECT_EQ(Balance(offer), before);
        EXPECT_EQ(Ads().LastDateForWatchAds(), DateTime::MinValue());  // no cool-down
        EXPECT_EQ(Offer(), offer);
        EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
    }
}

TEST_F(AdsBonusTest, OneBonusVideoAtATime) {
    const ECurrencyType offer = Offer();
    // The offer is drawn, not fixed by a saved file, so the expected amount is read from it, and
    // before the video, while the reward is still the one to be paid. The balance starts at 0, so
    // it must end at exactly this amount.
    const int amount = Ads().CurrentReward()->RewardAmount;
    std::vector<bool> answers;
    auto& snack = SnackEventManager::Instance();
    snack.OnTryGetRewardWithAds([&](bool ok) { answers.push_back(ok); });
    snack.OnTryGetRewardWithAds([&](bool ok) { answers.push_back(ok); });  // before the first answer
    // The second request is turned down at once, before a frame runs, while the first is still
    // open. That is why false stands first in the final list too.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Ashgrove::RVRewardManager::IsShowing);  // the lobby's other video buttons hold back
    Frame(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Balance(offer), amount);
    EXPECT_FALSE(Ashgrove::RVRewardManager::IsShowing);
}

TEST_F(AdsBonusTest, AVideoOfAnotherLobbyScreenHoldsTheBonusBack) {
    Ashgrove::RVRewardManager::IsShowing = true;  // a boost's video is pending, under its busy indicator
    Korvane::Util::SimpleLoading::ShowPartsOfScreen();
    const int requests = AdsHelper::RequestCount();
    EXPECT_EQ(Watch(SnackEventManager::Instance()), std::vector<bool>{false});
    EXPECT_EQ(AdsHelper::RequestCount(), requests);
    // Indicator and flag belong to the boost's video still pending, so a refused bonus must leave
    // both as it found them.
    EXPECT_TRUE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
    EXPECT_TRUE(Ashgrove::RVRewardManager::IsShowing);
}

TEST_F(AdsBonusTest, CompletingQuestsRedrawsAndFinallyEmptiesTheOffer) {
    auto& snack = SnackEventManager::Instance();
    for (ECurrencyType type : All()) {
        const ECurrencyType offer = Offer();
        // 1000 is past the highest quest target, 100, so each update completes the quest of this
        // currency. Say the offer is 203: completing 201 and 202 leaves it alone, completing 203
        // forces a draw between 204 and 205.
        SetBalance(type, 1000);
        snack.UpdateEvent();
        const auto left = Ads().Candidates();
        EXPECT_EQ(std::find(left.begin(), left.end(), type), left.end());
        if (!left.empty()) {
            EXPECT_NE(Offer(), type);
            if (offer != type) {
                EXPECT_EQ(Offer(), offer);  // only the offered currency's completion redraws
            }
        }
    }
    EXPECT_EQ(Ads().CurrentReward(), nullptr);
    EXPECT_EQ(Decoded("snack_aac_awi_cr"), "0");
    EXPECT_TRUE(Logged("[Korvane.SnackEvent.AdsWatchingInfo_Snack.CalcCurrentReward] type : Unknown"));
    const int requests = AdsHelper::RequestCount();
    EXPECT_EQ(Watch(snack), std::vector<bool>{false});
    EXPECT_EQ(AdsHelper::RequestCount(), requests);
}

TEST_F(AdsBonusTest, ABonusThatCompletesItsQuestLeavesTheDraw) {
    WriteEncoded("snack_aac_awi_cr", "201");  // x5, quest target 30
    auto& snack = SnackEventManager::Instance();
    ASSERT_EQ(Offer(), ECurrencyType::Snack_CupCake_Blue);
    SetBalance(ECurrencyType::Snack_CupCake_Blue, 27);
    snack.UpdateEvent();
    // The credit itself has to bring the quest up to date, as no UpdateEvent() follows. 27 + 5
    // gives a balance of 32, while the quest stops at its target of 30 and turns Complete.
    EXPECT_EQ(Watch(snack), std::vector<bool>{true});
    EXPECT_EQ(snack.GetQuestWithIndex(0)->QuestStateEnum(), EQuestState::Complete);
    EXPECT_EQ(snack.GetQuestWithIndex(0)->CurrentAmount(), 30);
    EXPECT_EQ(Balance(ECurrencyType::Snack_CupCake_Blue), 32);
    const auto left = Ads().Candidates();
    EXPECT_EQ(std::find(left.begin(), left.end(), ECurrencyType::Snack_CupCake_Blue), left.end());
    EXPECT_NE(Offer(), ECurrencyType::Snack_CupCake_Blue);
}

TEST_F(AdsBonusTest, UnusableCandidatesAreLeftOut) {
    // Five rows shrink to two: the first has no currency, the second no amount, and the third now
    // names 204 like the fourth, which is listed once. The table has to be loaded before the first
    // Instance() call, which reads it.
    LoadStatics([](auto& snack, auto& christmas, auto&, auto&) {
        SetKey(snack, "ad_quest1_reward_id", nullptr);
        SetKey(snack, "ad_quest2_amount", nullptr);
        SetKey(snack, "ad_quest3_reward_id", "204");  // 204 again below
        SetKey(snack, "ad_cooltime", nullptr);
        SetKey(christmas, "ad_quest5_reward_id", "999");
    });
    EXPECT_EQ(Ads().Candidates(), (std::vector<ECurrencyType>{ECurrencyType::Snack_Pudding, ECurrencyType::Snack_CupCake_Pink}));
    EXPECT_TRUE(Logged("[Korvane.SnackEvent.AdsWatchReward_Snack] 해당 인덱스의 재화 정보를 찾을 수 없습니다. index: 1,  key: "
                       "ad_quest1_reward_id,  value: 0"));
    EXPECT_TRUE(Logged("[Korvane.SnackEvent.AdsWatchReward_Snack] 해당 인덱스의 개수 정보를 찾을 수 없습니다. index: 2"));
    // Without a cool-down row the interval becomes INT_MAX seconds, about 68 years. The date tried
    // below is still a live day of the event, which rules out its end as the cause of the refusal.
    EXPECT_EQ(Ads().IntervalForWatchAds(), INT_MAX);
    auto* christmas = ChristmasEventManager::Instance().GetAdsWatchingInfo();
    ASSERT_NE(christmas, nullptr);
    // After one watched bonus no further bonus is offered without a cool-down row.
    EXPECT_EQ(Watch(SnackEventManager::Instance()), std::vector<bool>{true});
    At(DateTime(2027, 1, 20, 23, 0, 0));
    EXPECT_EQ(Watch(SnackEventManager::Instance()), std::vector<bool>{false});

    EXPECT_EQ(christmas->Candidates().size(), 4u);
    EXPECT_TRUE(Logged("[Korvane.ChristmasEvent.AdsWatchReward] 해당 인덱스의 재화 정보를 찾을 수 없습니다. index: 5,  key: "
                       "ad_quest5_reward_id,  value: 999"));
}

TEST_F(AdsBonusTest, ChristmasKeepsItsOwnFiles) {
    WriteEncoded("asc_awi_cr", "104");
    auto& christmas = ChristmasEventManager::Instance();
    ASSERT_EQ(christmas.GetAdsWatchingInfo()->CurrentReward()->CurrencyTypeEnum(), ECurrencyType::Christmas_SantaGloves);
    EXPECT_EQ(Watch(christmas), std::vector<bool>{true});
    EXPECT_EQ(Balance(ECurrencyType::Christmas_SantaGloves), 3);
    // This event saves under keys without the "snack_" prefix and writes no SaveLastDate log line;
    // the last check makes sure that Snack's date file has not appeared.
    EXPECT_EQ(Decoded("asc_awi_ld"), "2026/12/22 10:00:00");
    EXPECT_EQ(Count(engine::LogType::Log, "SaveLastDate "), 0u);
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(In(Korvane::Core::ExtensionMethod::EncodeToBase64("snack_asc_awi_ld")), ec));
}

}  // namespace
}  // namespace season_event_test
