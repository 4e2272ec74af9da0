// The shipped lobby and result templates as a player meets them: they load without a complaint,
// the lobby's upgrade buttons are the real ones and a tap on the first buys it, nothing in the
// lobby or on the reward screen lies on top of something else, and the top bar stays visible over
// the reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "screens/Result/RewardView.h"
#include "screens/UI/LobbyView.h"
#include "screens/UI/MiddleView.h"
#include "screens/UI/TopView.h"
#include "screens/Upgrade/UpgradeButton.h"
#include "tests/screens/BarsFixture.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/ObjectUtil.h"

using Ashgrove::UpgradeButton;
using Ashgrove::UserData;
using Ashgrove::UI::LobbyView;
using Ashgrove::UI::MiddleView;
using Ashgrove::UI::RewardView;
using Ashgrove::UI::TopView;
using engine::Rect;
using engine::RectTransform;
using Korvane::Core::User;
using Korvane::Statics::EUpgradeType;

namespace {

class LoopLayoutTest : public bars_test::BarsTest {
protected:
    // Screen rectangle, origin at the bottom left.
    static Rect Of(const engine::Component* c) {
        return engine::RectTransformUtility::ScreenRect(static_cast<const RectTransform*>(c->transform()));
    }
    static bool OnScreen(const Rect& r) {
        return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= engine::Screen::kVirtualWidth &&
               r.yMax() <= engine::Screen::kVirtualHeight;
    }
    static int Order(const engine::Component* c) {
        return c->GetComponentInParent<engine::Canvas>()->effectiveSortingOrder();
    }
    // A finger on the centre of r, through the input and the event system.
    static void TapOn(const Rect& r) {
        const engine::Vector2 p{r.center().x, engine::Screen::kVirtualHeight - r.center().y};
        engine::Input::InjectPointerDown(p);
        engine::Input::InjectPointerUp(p);
        Frame(2);
    }
};

TEST_F(LoopLayoutTest, LobbyAndResultTemplatesLoadWithoutErrors) {
    for (const char* path : {"UI/LobbyView", "UI/UpgradeButtonGroup", "UI/TopView", "UI/MiddleView", "UI/RankingView",
                             "UI/RewardView", "Skin/UI/SkinRewardView"}) {
        SCOPED_TRACE(path);
        toolkit_test::LogCapture log;
        EXPECT_NE(Korvane::Util::ObjectUtil::LoadAndInstantiate<engine::Transform>(path, nullptr), nullptr);
        for (const auto& line : log.lines) EXPECT_TRUE(line.type != engine::LogType::Error) << line.text;
    }
}

TEST_F(LoopLayoutTest, LobbyHoldsTheRealUpgradeButtonsAndATapBuysTheFirst) {
    User::SetCoin(800);
    TopView* top = TopView::Instance();
    MiddleView* middle = MiddleView::Instance();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(middle, nullptr);
    top->Show();
    middle->Show();
    auto* lobby = Korvane::Util::ObjectUtil::LoadAndInstantiate<LobbyView>("UI/LobbyView", nullptr);
    ASSERT_NE(lobby, nullptr);
    lobby->Show();
    Frame();

    std::vector<UpgradeButton*> upgrades;
    lobby->GO_UpgradeButton->GetComponentsInChildren<UpgradeButton>(upgrades);
    ASSERT_EQ(upgrades.size(), 3u);
    std::sort(upgrades.begin(), upgrades.end(),
              [](UpgradeButton* a, UpgradeButton* b) { return Of(a).x < Of(b).x; });
    EXPECT_EQ(upgrades[0]->_type, EUpgradeType::Level);
    EXPECT_EQ(upgrades[1]->_type, EUpgradeType::Speed);
    EXPECT_EQ(upgrades[2]->_type, EUpgradeType::Item);

    // Nothing a player taps lies on another thing to tap, and everything is on the screen.
    const Rect start = Of(lobby->BTN_TapToStart.get());
    std::vector<std::pair<std::string, Rect>> buttons;
    for (auto* u : upgrades) buttons.push_back({"upgrade " + u->gameObject()->name(), Of(u->_mainButton.get())});
    for (auto* b : {middle->BTN_Magnet.get(), middle->BTN_Speed.get(), middle->BTN_Level.get(), middle->BTN_Coin.get()})
        buttons.push_back({"boost " + b->gameObject()->name(), Of(b)});
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i].first);
        EXPECT_TRUE(OnScreen(buttons[i].second));
        EXPECT_FALSE(buttons[i].second.Overlaps(start));
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i].second.Overlaps(buttons[j].second)) << buttons[j].first;
    }
    // The side buttons of the bars share the height of the wide tap area: the bars sort above it.
    EXPECT_LT(Order(lobby), Order(middle));
    EXPECT_LT(Order(lobby), Order(top));

    int starts = 0;
    lobby->BTN_TapToStart->onClick += [&] { ++starts; };
    TapOn(buttons[0].second);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(User::Coin(), 0);
    EXPECT_EQ(UserData::LevelUpgradeCount, 1);
    EXPECT_EQ(upgrades[0]->_priceTMP->text(), "1.6K");
    EXPECT_EQ(upgrades[0]->_nextInfoTMP->text(), "Lv +2");
    TapOn(middle->BTN_Shop.get() ? Of(middle->BTN_Shop.get()) : start);
    EXPECT_EQ(starts, 0);  // the bar's side button took it
    TapOn(start);
    EXPECT_EQ(starts, 1);
}

TEST_F(LoopLayoutTest, RewardBlocksStackBelowTheTopBarWithoutOverlap) {
    TopView* top = TopView::Instance();
    ASSERT_NE(top, nullptr);
    top->OnEndView();
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<RewardView>("UI/RewardView", nullptr);
    ASSERT_NE(view, nullptr);
    Frame();  // root canvases fit the screen
    // The counters take the coins and gems that fly in: they are drawn over the reward.
    EXPECT_GT(Order(top), Order(view));

    // The top bar's lowest edge, the developer buttons under the counters included.
    float barBottom = engine::Screen::kVirtualHeight;
    for (const char* path : {"SafeArea/CoinHUD", "SafeArea/CoinHUD/Cheat", "SafeArea/GemHUD", "SafeArea/GemHUD/Cheat"}) {
        engine::Transform* t = top->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        barBottom = std::min(barBottom, Of(t).yMin());
    }
    Rect bar = Of(view->IMG_RandomBoxBG.get());
    const Rect arrow = Of(view->IMG_Arrow.get());
    bar = Rect::MinMaxRect(bar.xMin(), bar.yMin(), bar.xMax(), std::max(bar.yMax(), arrow.yMax()));
    const std::vector<Rect> choosing = {Of(view->IMG_MoneyBG.get()), bar, Of(view->BTN_AD.get()),
                                        Of(view->BTN_NoThanks.get())};
    struct State {
        const char* name;
        std::vector<Rect> head;
    } states[] = {
        {"coins", {Of(view->IMG_CoinTitleBG.get())}},
        {"silhouette",
         {Of(view->IMG_SkinTitleBG.get()), Of(view->TMP_NewSkin.get()), Of(view->IMG_SkinBGLine.get()),
          Of(view->IMG_PercentBG.get())}},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        std::vector<Rect> blocks = s.head;
        blocks.insert(blocks.end(), choosing.begin(), choosing.end());
        EXPECT_LE(blocks.front().yMax(), barBottom);
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(OnScreen(blocks[i])) << blocks[i].x << "," << blocks[i].y << " " << blocks[i].width << "x" << blocks[i].height;
            if (i > 0) {
                EXPECT_LE(blocks[i].yMax(), blocks[i - 1].yMin());  // top to bottom, apart
            }
        }
    }
    // In the money panel the coin line and the gem line sit side by side.
    const Rect money = Of(view->IMG_MoneyBG.get());
    const Rect coinText = Of(view->TMP_CoinCount.get());
    for (const Rect& r : {Of(view->IMG_Coin.get()), coinText, Of(view->TMP_JamCount.get())}) {
        EXPECT_GE(r.xMin(), money.xMin());
        EXPECT_LE(r.xMax(), money.xMax());
    }
    engine::Transform* gem = view->GO_JamImage->transform()->Find("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_FALSE(coinText.Overlaps(Of(gem)));
    EXPECT_FALSE(Of(view->IMG_Coin.get()).Overlaps(coinText));
}

}  // namespace
