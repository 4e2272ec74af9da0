// The ranking board, the coin reward with its multiplier bar and the new-skin popup.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "gameplay/Helper.h"
#include "screens/Result/RankingView.h"
#include "screens/Result/RewardView.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinRewardView.h"
#include "screens/Skin/SkinShopManager.h"
#include "tests/screens/LobbyResultFixture.h"
#include "tests/screens/ShownText.h"
#include "toolkit/Util/ObjectUtil.h"

using namespace Ashgrove;
using Ashgrove::UI::RewardView;
using Korvane::Core::User;
using Korvane::Statics::ShadowReward;
using Korvane::Util::ObjectUtil;

namespace {

// Checks the end-of-match screens: static calculations first, then the ranking board, reward view
// and skin popup instantiated from resources. The fixture answers the result hooks from its own
// members, so a test sets rank, earned or videoPays and the views read them back through the
// hooks. Seconds and Frame move time on between a press and its checks, because buttons, fills and
// video answers come later than the call that starts them. Progress is kept in statics such as
// UserData and ShadowRewardDatas, which SetUp sets again for every test. This helper builds one
// silhouette row for that table.
std::shared_ptr<ShadowReward> Row(int order, int playCount, int type = 1, int skin = 101) {
    auto r = std::make_shared<ShadowReward>();
    r->order = order;
    r->play_count = playCount;
    r->reward_type = type;
    r->reward_value = skin;
    return r;
}

class ResultsTest : public screens_test::LobbyResultTest {
protected:
    void SetUp() override {
        LobbyResultTest::SetUp();
        // The hooks capture this and read the members when they are called, so a test can change
        // rank or earned between two Init calls on the same view.
        ResultHooks::PlayerEarnedCoin = [this] { return earned; };
        ResultHooks::PlayerRank = [this] { return rank; };
        ResultHooks::PlayerLevel = [] { return 7; };
        ResultHooks::RankedSnakeNames = [] {
            return std::vector<std::string>{"Player", "Enemy_1", "Enemy_2", "Enemy_3", "Enemy_4", "Enemy_5"};
        };
        // The answer is posted to the main thread instead of being called here, so the view's own
        // code after the request finishes first. videoPays is read when the posted call runs, not
        // when the video is asked for.
        ResultHooks::ShowRewardedVideo = [this](int placement, std::function<void(bool)> answer) {
            placements.push_back(placement);
            engine::MainThread::Post([this, answer] { answer(videoPays); });
        };
        UserData::NickName = "Player";
        UserData::ShadowOrder = 1;
        UserData::ShadowID = 0;
        UserData::ShadowPlayCount = 0;
        UserData::Jam = 0;
        User::SetCoin(100);
        // With no rows, Init(true) leads to the coin screen with the gem. Tests of the silhouette
        // fill the table themselves before they create the view.
        ShadowReward::ShadowRewardDatas.clear();
    }
    void TearDown() override {
        ShadowReward::ShadowRewardDatas.clear();
        // A handler added by a test holds references to that test's locals, so it must be gone
        // before another test unlocks a skin.
        SkinManager::OnUnlockSkin().Clear();
        Skin::SkinShopManager::LastPurchasedSkin = 0;
        LobbyResultTest::TearDown();
    }
    RewardView* Reward(bool playerAlive) {
        auto* view = ObjectUtil::LoadAndInstantiate<RewardView>("UI/RewardView", nullptr);
        // ASSERT_NE can't be used in a function that returns a value, so a failed load is reported
        // here and null is returned. Callers need their own ASSERT_NE before touching the view.
        EXPECT_NE(view, nullptr);
        if (view) view->Init(playerAlive);
        return view;
    }
    // A null component counts as inactive. The object's own flag is read, so a hidden parent makes
    // no difference to the result.
    static bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

    int earned = 500, rank = 3;
    bool videoPays = true;
    // Placement ids in the order they were requested; an empty list means no video was asked for.
    std::vector<int> placements;
};

// A slot includes its left edge and excludes its right one: -181 is 119 from the start and stays
// in slot 0, while -180 is exactly 120 and opens slot 1. The end, 300, would be a sixth slot and
// gives -1. For -300.1 the quotient is just below zero, so truncating it towards zero would
// wrongly give slot 0.
TEST(RewardSlotsTest, ArrowPositionToSlotAndMultiplier) {
    // Five slots of 120 over a bar of 600 centred on 0: boundaries -300, -180, ..., 300.
    struct Case {
        float x;
        int slot, multiplier;
    } cases[] = {{-300, 0, 2}, {-181, 0, 2}, {-180, 1, 3}, {-1, 2, 4}, {0, 2, 4}, {59.9f, 2, 4},
                 {60, 3, 3},   {180, 4, 2},  {299.9f, 4, 2}, {300, -1, 0}, {-300.1f, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int slot = RewardView::SlotAt(c.x, -300, 120, 5);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(RewardView::MultiplierOfSlot(slot), c.multiplier);
    }
    EXPECT_EQ(RewardView::MultiplierOfSlot(5), 0);  // beyond the fifth: keeps the last value
}

// Rank counts from 1 and row from 0, so rank 3 is row 2 and gets exactly the earned 500. Row 0 is
// two places above: 500 + 2 * 0.1 * 500 = 600. Row 4 is two below at 0.2: 500 - 200 = 300. Rank 1
// with row 9 would come to 500 - 900, which is held at 0.
TEST(RankRowCoinsTest, RowsAbovePayMoreBelowLessNeverNegative) {
    struct Case {
        int rank, earned, row;
        float u;
        int coins;
    } cases[] = {
        {3, 500, 0, 0.1f, 600}, {3, 500, 2, 0.2f, 500}, {3, 500, 4, 0.2f, 300},
        {1, 500, 9, 0.2f, 0},   {5, 0, 0, 0.2f, 0},     {2, 15, 0, 0.1f, 16},  // trunc(1.5) = 1
    };
    for (const Case& c : cases) EXPECT_EQ(RankingView::RowCoins(c.rank, c.earned, c.row, c.u), c.coins);
}

// The arguments are matches left and matches in total, and the fill is the share already played: 3
// left of 4 gives 1 - 3/4 = 0.25. A negative count left is held at full. With a total of 0 a plain
// float division of 0 by 0 would give NaN, so that case has to be caught before dividing.
TEST(ShadowFillTest, ZeroPlayCountIsFullNotADivisionByZero) {
    EXPECT_FLOAT_EQ(RewardView::ShadowFill(4, 4), 0.0f);
    EXPECT_FLOAT_EQ(RewardView::ShadowFill(3, 4), 0.25f);
    EXPECT_FLOAT_EQ(RewardView::ShadowFill(0, 4), 1.0f);
    EXPECT_FLOAT_EQ(RewardView::ShadowFill(-1, 4), 1.0f);
    EXPECT_FLOAT_EQ(RewardView::ShadowFill(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(RewardView::ShadowFill(-1, 0), 1.0f);
}

TEST_F(ResultsTest, BoardPlacesThePlayerByRank) {
    auto* board = ObjectUtil::LoadAndInstantiate<RankingView>("UI/RankingView", nullptr);
    ASSERT_NE(board, nullptr);
    // The number of rows comes from the loaded board, so the ranks below follow it. Four is the
    // least that keeps the tested ranks distinct.
    const int rows = static_cast<int>(board->_rankCards.size());
    ASSERT_GE(rows, 4);
    for (int r : {1, rows - 1, rows, rows + 3}) {
        SCOPED_TRACE("rank " + std::to_string(r));
        rank = r;
        int touched = 0;
        // One board is initialised again for each rank, so Init has to overwrite what the previous
        // rank left in the rows. The count is checked with no frame in between, which means the
        // callback must run inside Init.
        board->Init(true, [&](bool shadow) {
            EXPECT_TRUE(shadow);
            ++touched;
        });
        EXPECT_EQ(touched, 1);
        RankCard* last = board->_rankCards[rows - 1].get();
        // The last row is kept for a player who ranks too low for the others. With five rows,
        // ranks 1 and 4 use indices 0 and 3, while ranks 5 and 8 both use index 4, and that row is
        // hidden for the first two.
        RankCard* playerRow = r <= rows - 1 ? board->_rankCards[r - 1].get() : last;
        EXPECT_EQ(last->gameObject()->activeSelf(), r >= rows);
        EXPECT_EQ(playerRow->_rankNameTMP->text(), "Player");
        EXPECT_EQ(playerRow->_earndCoinTMP->text(), "500");
        EXPECT_EQ(playerRow->_backgroundImgae->sprite(), board->_playerRankBG);
        EXPECT_EQ(board->TMP_PlayerLevel->text(), "7");
    }
    // Rank 1: the second row is the snake ranked second, not the player's nickname.
    rank = 1;
    board->Init(false, nullptr);
    EXPECT_EQ(board->_rankCards[0]->_rankNumTMP->text(), "1st");
    EXPECT_EQ(board->_rankCards[1]->_rankNameTMP->text(), "Enemy_1");
    EXPECT_EQ(board->_rankCards[2]->_rankNumTMP->text(), "3rd");
    EXPECT_EQ(board->TMP_PlayerRank->text(), "1st");
    // The tap hint comes after the panel's entry.
    EXPECT_FALSE(board->GO_TaptoContinue->activeSelf());
    // The hint was still hidden right after Init; 1.2 seconds is enough for it to appear.
    Seconds(1.2);
    EXPECT_TRUE(board->GO_TaptoContinue->activeSelf());
}

// The player is fourth here, yet the snake ranked second carries the same nickname. The board
// swaps that snake's name, so the nickname doesn't show up on two rows.
TEST_F(ResultsTest, AnEnemyNamedAsThePlayerShowsChopper) {
    ResultHooks::RankedSnakeNames = [] { return std::vector<std::string>{"A", "Player", "B", "C", "D", "E"}; };
    rank = 4;
    auto* board = ObjectUtil::LoadAndInstantiate<RankingView>("UI/RankingView", nullptr);
    ASSERT_NE(board, nullptr);
    board->Init(false, nullptr);
    EXPECT_EQ(board->_rankCards[1]->_rankNameTMP->text(), "Chopper");
}

TEST_F(ResultsTest, AMarkedUpNicknameIsShownAsTypedOnTheBoard) {
    const std::string name = screens_test::MarkedUpNames()[1];
    rank = 2;
    auto* board = ObjectUtil::LoadAndInstantiate<RankingView>("UI/RankingView", nullptr);
    ASSERT_NE(board, nullptr);
    UserData::SetPlayer_NickName(name);
    board->Init(false, nullptr);
    // The label was filled during Init, so the nickname can be put back before the checks without
    // changing what they read.
    UserData::SetPlayer_NickName("Player");
    EXPECT_EQ(screens_test::ShownText(board->_rankCards[1]->_rankNameTMP.get()), name);
    EXPECT_TRUE(screens_test::UnstyledFrom(board->_rankCards[1]->_rankNameTMP.get(), "<"));
}

TEST_F(ResultsTest, NoThanksPaysOnceAndHidesBothButtons) {
    RewardView* view = Reward(false);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GO_JamImage->activeSelf());
    EXPECT_FLOAT_EQ(view->RTF_CoinImage->anchoredPosition().x, -24);
    // The two buttons come in at different times: the video button is there after 1.1 seconds, the
    // refusal is not, and by 3.1 seconds it is.
    Seconds(1.1);
    EXPECT_TRUE(Active(view->BTN_AD.get()));
    EXPECT_FALSE(Active(view->BTN_NoThanks.get()));
    Seconds(2.0);
    ASSERT_TRUE(Active(view->BTN_NoThanks.get()));
    // The first press settles the reward, and the two after it must do nothing. From 100 coins one
    // payment of 500 gives 600; a second one would give 1100.
    view->BTN_NoThanks->Press();
    view->BTN_NoThanks->Press();
    view->BTN_AD->Press();
    EXPECT_EQ(User::Coin(), 600);
    EXPECT_EQ(UserData::Jam, 0);  // died before the time ran out: no gem
    EXPECT_FALSE(Active(view->BTN_AD.get()));
    EXPECT_FALSE(Active(view->BTN_NoThanks.get()));
    EXPECT_TRUE(placements.empty());
    // Two seconds, the fade to black, then the play scene loads again.
    Seconds(3.0);
    // The view has ended with its scene, so the pointer held by this test must not be used from
    // here on.
    EXPECT_EQ(engine::FindObjectOfType<RewardView>(true), nullptr);
}

TEST_F(ResultsTest, VideoPaysTheMultiplierUnderTheArrowOrTheBase) {
    for (bool pays : {true, false}) {
        SCOPED_TRACE(pays ? "earned" : "not earned");
        videoPays = pays;
        // Coins and gems start from zero in both passes, so the totals at the end are exactly what
        // this view paid.
        User::SetCoin(0);
        UserData::Jam = 0;
        placements.clear();
        RewardView* view = Reward(true);  // boss fight reached, no silhouette rows: coin screen with gem
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->GO_JamImage->activeSelf());
        Seconds(1.0);
        // A few frames move the arrow along the bar, so the multiplier is read from a running
        // sweep.
        Frame(7);
        ASSERT_TRUE(view->IsBarRunning());
        const float x = view->IMG_Arrow->rectTransform()->anchoredPosition().x;
        // The slot is worked out again from the arrow's position with the same bar geometry as in
        // the slot test, and then compared with the value the view holds and the amount on its
        // button.
        const int slot = RewardView::SlotAt(x, -300, 120, 5);
        ASSERT_GE(slot, 0);
        const int multiplier = RewardView::MultiplierOfSlot(slot);
        EXPECT_EQ(view->_rvMultiplyValue, multiplier);
        EXPECT_EQ(view->TMP_CoinAD->text(), Ashgrove::Helper::GetStandardValue(multiplier * earned));
        // The press stops the bar, so the multiplier read just before it is the one that gets
        // paid. The loading cover stays up until the answer arrives.
        view->BTN_AD->Press();
        EXPECT_FALSE(view->IsBarRunning());
        EXPECT_FALSE(Active(view->BTN_AD.get()));
        EXPECT_TRUE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
        Seconds(0.5);
        Frame(2);
        EXPECT_EQ(placements, std::vector<int>{ResultHooks::kPlacementMoneyX2});
        EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
        // With 500 earned and the arrow in slot 2, a finished video pays 4 * 500 = 2000 and an
        // unfinished one the plain 500. The gem is given in both cases.
        EXPECT_EQ(User::Coin(), earned * (pays ? multiplier : 1));
        EXPECT_EQ(UserData::Jam, 1);
        // Removed at once, so the view of the second pass doesn't share the scene with this one.
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(ResultsTest, ArrowSweepsBackAndForthOncePerSecond) {
    RewardView* view = Reward(false);
    ASSERT_NE(view, nullptr);
    Seconds(1.0);
    Frame();
    ASSERT_TRUE(view->IsBarRunning());
    // The limits start on the far sides, so the first sample replaces both of them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 40; ++i) {
        Frame();
        const float x = view->IMG_Arrow->rectTransform()->anchoredPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_FLOAT_EQ(lo, -300);
    // The sweep reaches the very end of the bar, where SlotAt gives -1, so the view has to cope
    // with an arrow that is in no slot.
    EXPECT_FLOAT_EQ(hi, 300);
}

TEST_F(ResultsTest, SilhouetteRowFillsByOneShareAndOpensThePopupOnTheLastMatch) {
    // The rows are stored in reverse on purpose: the current one is found by its order field, not
    // by its place in the list. Order 1 takes four matches, so each match adds 25 %.
    ShadowReward::ShadowRewardDatas = {Row(2, 3, 1, 102), Row(1, 4, 1, 101)};
    const char* expected[][2] = {{"0 %", "25 %"}, {"25 %", "50 %"}, {"50 %", "75 %"}, {"75 %", "100 %"}};
    for (int match = 0; match < 4; ++match) {
        SCOPED_TRACE(match);
        RewardView* view = Reward(true);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->GO_ShadowReward->activeSelf());
        EXPECT_FALSE(view->GO_CoinReward->activeSelf());
        EXPECT_EQ(view->TMP_Percent->text(), expected[match][0]);
        EXPECT_EQ(UserData::ShadowID, 101);
        // Init has already taken this match off the count, 4 down to 3 on the first pass, while
        // the label still shows the old share. The later wait lets the fill catch up.
        EXPECT_EQ(UserData::ShadowPlayCount, 3 - match);
        Seconds(2.6);
        EXPECT_EQ(view->TMP_Percent->text(), expected[match][1]);
        // The popup is created under the reward view. It replaces the multiplier bar on the last
        // match; on the earlier ones the bar starts and there is no popup.
        const bool popup = view->GetComponentInChildren<SkinRewardView>(true) != nullptr;
        EXPECT_EQ(popup, match == 3);
        EXPECT_EQ(view->IsBarRunning(), match != 3);
        // Nothing was pressed, so the next pass continues only from the progress held in UserData.
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

// A row that needs no matches is full from the start instead of showing NaN, and it still opens
// the popup after the usual wait.
TEST_F(ResultsTest, SilhouetteRowWithZeroPlayCountCompletesAtOnce) {
    ShadowReward::ShadowRewardDatas = {Row(1, 0)};
    RewardView* view = Reward(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TMP_Percent->text(), "100 %");
    EXPECT_FALSE(std::isnan(view->IMG_Skin->fillAmount()));
    Seconds(2.6);
    EXPECT_EQ(view->TMP_Percent->text(), "100 %");
    EXPECT_NE(view->GetComponentInChildren<SkinRewardView>(true), nullptr);
}

// Order 2 matches no row, so the view falls back to the coin screen, with the gem because the
// player was alive.
TEST_F(ResultsTest, OrderPastTheLastRowGivesTheCoinScreenWithTheGem) {
    ShadowReward::ShadowRewardDatas = {Row(1, 4)};
    UserData::ShadowOrder = 2;
    RewardView* view = Reward(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GO_CoinReward->activeSelf());
    EXPECT_FALSE(view->GO_ShadowReward->activeSelf());
    EXPECT_TRUE(view->GO_JamImage->activeSelf());
}

// All three answers unlock skin 101, move the order from 1 to 2 and clear the current id. A claim
// with a finished video is the one that also records the skin as purchased.
TEST_F(ResultsTest, NewSkinPopupAnswersAdvanceTheOrder) {
    struct Case {
        const char* press;
        bool pays;
        int purchased;
    } cases[] = {{"no", false, 0}, {"claim", true, 101}, {"claim", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + (c.pays ? " paid" : ""));
        videoPays = c.pays;
        Skin::SkinShopManager::LastPurchasedSkin = 0;
        UserData::ShadowOrder = 1;
        UserData::ShadowID = 101;
        UserData::ShadowPlayCount = 0;
        std::vector<int> unlocked;
        // The handler from the previous pass refers to a vector that no longer exists, so it is
        // cleared before a new one is added.
        SkinManager::OnUnlockSkin().Clear();
        SkinManager::OnUnlockSkin().Add([&](int id) { unlocked.push_back(id); });
        auto* popup = ObjectUtil::LoadAndInstantiate<SkinRewardView>("Skin/UI/SkinRewardView", nullptr);
        ASSERT_NE(popup, nullptr);
        int called = 0;
        popup->Show(nullptr, [&] { ++called; });
        EXPECT_FALSE(popup->BTN_Claim->gameObject()->activeSelf());
        Seconds(0.6);
        EXPECT_TRUE(popup->BTN_Claim->gameObject()->activeSelf());
        EXPECT_FALSE(popup->BTN_NoThanks->gameObject()->activeSelf());
        Seconds(2.0);
        ASSERT_TRUE(popup->BTN_NoThanks->gameObject()->activeSelf());
        (std::string(c.press) == "no" ? popup->BTN_NoThanks : popup->BTN_Claim)->Press();
        // Gives the posted video answer time to arrive and the popup time to be destroyed before
        // both are checked.
        Frame(2);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(unlocked, std::vector<int>{101});
        EXPECT_EQ(Skin::SkinShopManager::LastPurchasedSkin, c.purchased);
        EXPECT_EQ(UserData::ShadowOrder, 2);
        EXPECT_EQ(UserData::ShadowID, 0);
        EXPECT_EQ(engine::FindObjectOfType<SkinRewardView>(true), nullptr);
    }
}

TEST_F(ResultsTest, TapToContinueFormShowsOnlyTheTap) {
    auto* popup = ObjectUtil::LoadAndInstantiate<SkinRewardView>("Skin/UI/SkinRewardView", nullptr);
    ASSERT_NE(popup, nullptr);
    int called = 0;
    popup->Show(nullptr, [&] { ++called; }, true);
    // Longer than the 2.6 seconds after which the refusal button shows in the other form, so its
    // absence here is not a matter of timing.
    Seconds(3.0);
    EXPECT_TRUE(popup->BTN_TapToContinue->gameObject()->activeSelf());
    EXPECT_FALSE(popup->BTN_Claim->gameObject()->activeSelf());
    EXPECT_FALSE(popup->BTN_NoThanks->gameObject()->activeSelf());
    EXPECT_FALSE(popup->IMG_SkinBG->gameObject()->activeSelf());
    popup->BTN_TapToContinue->Press();
    EXPECT_EQ(called, 1);
}

}  // namespace
