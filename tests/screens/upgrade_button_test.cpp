// The permanent-upgrade buttons: prices, a purchase with coins, a rewarded video when the coins
// are short, the press guard and a save that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/Template.h"
#include "engine/ui/UI.h"
#include "screens/Upgrade/UpgradeButton.h"
#include "tests/screens/BarsFixture.h"
#include "toolkit/Util/ObjectUtil.h"

using Ashgrove::RVRewardManager;
using Ashgrove::UpgradeButton;
using Ashgrove::UserData;
using Korvane::Core::User;
using Korvane::Statics::EUpgradeType;
using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Util::ObjectUtil;

namespace {

// Drives the upgrade buttons of the real UI template and checks their look, the player's coins and
// the saved upgrade counts. SetUp puts the template on a canvas and files its buttons by type; a
// test then sets coins or counts, presses a button, steps frames where time matters, and reads the
// result. Coins, counts, the video state and the hooks are static and shared by the buttons, so a
// purchase on one can change how the others look. Frames last 1/64 s, which the tests use to step
// past the press interval, the bounce and the video's delay.
class UpgradeButtonTest : public bars_test::BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto prefab = engine::Resources::Load<engine::Template>("UI/UpgradeButtonGroup");
        ASSERT_NE(prefab, nullptr);
        group_ = ObjectUtil::Instantiate(prefab, canvas->transform());
        ASSERT_NE(group_, nullptr);
        std::vector<UpgradeButton*> found;
        group_->GetComponentsInChildren<UpgradeButton>(found);
        // The type's numeric value is the index, so the template's types must stay within 0 to 3.
        // Two buttons of one type would leave the later one in the slot, and the checks below
        // catch a type from 1 to 3 that has no button.
        for (auto* b : found) buttons_[static_cast<int>(b->_type)] = b;
        ASSERT_NE(buttons_[1], nullptr);
        ASSERT_NE(buttons_[2], nullptr);
        ASSERT_NE(buttons_[3], nullptr);
    }
    UpgradeButton* Button(EUpgradeType t) { return buttons_[static_cast<int>(t)]; }
    static void Press(UpgradeButton* b) { b->_mainButton->Press(); }
    // The ad icon's active state serves as the sign that a button offers a video instead of a
    // purchase.
    static bool AdShown(UpgradeButton* b) { return b->_adIconImage->gameObject()->activeSelf(); }

    engine::GameObject* group_ = nullptr;
    UpgradeButton* buttons_[4] = {};
};

TEST_F(UpgradeButtonTest, PriceTextsAndAffordability) {
    struct Case {
        int count;
        const char* price;
        // The texts follow from the count: 12 levels bought make the next one cost 800 x 12 + 800
        // = 10,400, shown as "10.4K", and announce level 12 + 1.
        const char* next;
    } cases[] = {{0, "800", "Lv +1"}, {1, "1.6K", "Lv +2"}, {2, "2.4K", "Lv +3"}, {12, "10.4K", "Lv +13"}};
    UpgradeButton* speed = Button(EUpgradeType::Speed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        UserData::SpeedUpgradeCount = c.count;
        const int price = 800 * c.count + 800;
        EXPECT_EQ(UpgradeButton::PriceOf(EUpgradeType::Speed), price);
        speed->Refresh(price);  // exactly the price: affordable
        EXPECT_EQ(speed->_priceTMP->text(), c.price);
        EXPECT_EQ(speed->_nextInfoTMP->text(), c.next);
        EXPECT_TRUE(speed->_priceTMP->enabled());
        EXPECT_FALSE(AdShown(speed));
        EXPECT_EQ(speed->_nextInfoTMP->color(), UpgradeButton::kAffordableInfoColor);
        EXPECT_EQ(speed->_mainButton->targetGraphic.get()->GetComponent<engine::Image>()->sprite(), speed->_baseBG);
        // One coin less is enough to switch the look. The price and coin icon are hidden by
        // disabling their components, the ad icon and free label are shown by activating their
        // objects, so the checks read different flags.
        speed->Refresh(price - 1);
        EXPECT_FALSE(speed->_priceTMP->enabled());
        EXPECT_FALSE(speed->_moneyIconImage->enabled());
        EXPECT_TRUE(AdShown(speed));
        EXPECT_TRUE(speed->_adFreeTMP->gameObject()->activeSelf());
        EXPECT_EQ(speed->_nextInfoTMP->color(), engine::Color::white());
        EXPECT_EQ(speed->_mainButton->targetGraphic.get()->GetComponent<engine::Image>()->sprite(), speed->_adBG);
    }
    // Any button will do here, since its type is overwritten. An unknown type acts as if its price
    // were 0: a balance of 0 covers it and -1 does not.
    UpgradeButton* unknown = Button(EUpgradeType::Item);
    unknown->_type = EUpgradeType::Unknown;
    EXPECT_TRUE(unknown->IsAffordable(0));
    EXPECT_FALSE(unknown->IsAffordable(-1));
}

TEST_F(UpgradeButtonTest, BuyingWithCoinsSavesBothRecords) {
    int grown = 0;
    // The hook stands in for the lobby's snake. It counts its calls and checks that a purchase
    // asks for a level-up body with its bounce.
    RVRewardManager::Hooks.TryAddBody = [&](bool levelUp, bool skipBounce) {
        EXPECT_TRUE(levelUp);
        EXPECT_FALSE(skipBounce);
        ++grown;
    };
    // Exactly the first price, so the purchase leaves 0 coins and the next level, at 1,600, is out
    // of reach.
    User::SetCoin(800);  // every button refreshes through the coin event
    UpgradeButton* level = Button(EUpgradeType::Level);
    EXPECT_FALSE(AdShown(level));
    EXPECT_TRUE(AdShown(Button(EUpgradeType::Speed)) == false);

    Press(level);
    EXPECT_EQ(User::Coin(), 0);
    EXPECT_EQ(UserData::LevelUpgradeCount, 1);
    EXPECT_EQ(grown, 1);  // the lobby's snake grows at once
    EXPECT_EQ(level->_priceTMP->text(), "1.6K");
    EXPECT_EQ(level->_nextInfoTMP->text(), "Lv +2");
    EXPECT_TRUE(AdShown(level));
    EXPECT_TRUE(AdShown(Button(EUpgradeType::Speed)));  // the others follow the coins
    EXPECT_EQ(AdsHelper::RequestCount(), 0);
    EXPECT_NE(UserData::ToFileText().find(R"("upgrade_button_1":"1")"), std::string::npos) << UserData::ToFileText();

    // Both files hold the purchase.
    User::Release();
    // Both records are set up anew before they are read, so the values checked below have to come
    // from disk and not from memory.
    User::Init();
    EXPECT_EQ(User::Coin(), 0);
    UserData::Init();
    ASSERT_TRUE(UserData::Load());
    EXPECT_EQ(UserData::LevelUpgradeCount, 1);

    // The button bounces: 1 -> 1.1 -> 1 over 0.1 s.
    engine::Transform* t = level->_mainButton->transform();
    // Three frames are about 0.047 s, near the top of the bounce; six more make 0.14 s, past its
    // end.
    Frame(3);
    EXPECT_GT(t->localScale().x, 1.0f);
    Frame(6);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
}

TEST_F(UpgradeButtonTest, SecondPressWithinTheIntervalIsIgnored) {
    // Enough for both levels, 800 and 1,600, so a second purchase could not fail for lack of coins
    // and the press interval alone explains the single level.
    User::SetCoin(5000);
    UpgradeButton* item = Button(EUpgradeType::Item);
    Press(item);
    Press(item);
    EXPECT_EQ(UserData::ItemUpgradeCount, 1);
    EXPECT_EQ(User::Coin(), 4200);
    Frame(8);  // 0.125 s
    // The interval has passed, and this level costs 1,600: 4,200 - 1,600 = 2,600.
    Press(item);
    EXPECT_EQ(UserData::ItemUpgradeCount, 2);
    EXPECT_EQ(User::Coin(), 2600);
}

TEST_F(UpgradeButtonTest, ShortOfCoinsAVideoBuysTheLevel) {
    // The stub now takes ten frames to answer, which leaves time to look at the state while the
    // video is up; the 8 and 2 frames below add up to it.
    engine::PlatformConfig::Set({{"ads", {{"frames", 10}}}});
    User::SetCoin(100);
    UpgradeButton* speed = Button(EUpgradeType::Speed);
    Press(speed);
    EXPECT_TRUE(RVRewardManager::IsShowing);
    EXPECT_TRUE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
    // Eight frames also step past the press interval, so it is the running video that turns the
    // next press away.
    Frame(8);
    Press(Button(EUpgradeType::Item));  // a second video waits for the first
    EXPECT_EQ(AdsHelper::RequestCount(), 1);
    EXPECT_EQ(UserData::SpeedUpgradeCount, 0);

    Frame(2);  // the stub answers: earned
    EXPECT_FALSE(RVRewardManager::IsShowing);
    EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
    EXPECT_EQ(UserData::SpeedUpgradeCount, 1);
    // The video pays for the level, so the balance stays as it was.
    EXPECT_EQ(User::Coin(), 100);
    EXPECT_EQ(speed->_nextInfoTMP->text(), "Lv +2");  // refreshed although the coins did not change
    UserData::Init();
    ASSERT_TRUE(UserData::Load());
    EXPECT_EQ(UserData::SpeedUpgradeCount, 1);
}

TEST_F(UpgradeButtonTest, AVideoNotEarnedChangesNothingButStillSaves) {
    // The stub ends the video without a reward.
    engine::PlatformConfig::Set({{"ads", {{"rewarded", "closed"}}}});
    User::SetCoin(0);
    Press(Button(EUpgradeType::Level));
    Frame(2);
    EXPECT_FALSE(RVRewardManager::IsShowing);
    EXPECT_EQ(UserData::LevelUpgradeCount, 0);
    UserData::Init();
    EXPECT_TRUE(UserData::Load());  // the record was written
}

TEST_F(UpgradeButtonTest, AFailedSaveDoesNotTakeTheLevelBack) {
    User::SetCoin(800);
    // This gives disk and memory different values after the press. If a failed save brought the
    // stored record back, the count below would be 0 instead of 1.
    ASSERT_TRUE(UserData::Save());  // the file holds count 0
    // Point the data folder at a plain file: every write fails, and a read finds nothing.
    const auto blocker = data_ / "not-a-folder";
    std::ofstream(blocker) << "x";
    engine::Paths::SetPersistentDataPath(blocker.string());
    Press(Button(EUpgradeType::Level));
    EXPECT_EQ(UserData::LevelUpgradeCount, 1);
    EXPECT_EQ(User::Coin(), 0);
    // The folder is put back so that whatever runs after this body finds its files again.
    engine::Paths::SetPersistentDataPath(data_.string());
}

}  // namespace
