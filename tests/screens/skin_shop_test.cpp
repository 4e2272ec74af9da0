// Skin ownership on disk and the skin shop: buying with coins, gems or a count of rewarded
// videos, equipping, silhouette and event locks, the pages and tabs, and the gem video.
#include <filesystem>
#include <string>
#include <vector>

#include "appcore/Core/ExtensionMethod.h"
#include "engine/core/Find.h"
#include "screens/Skin/SkinRewardView.h"
#include "screens/UI/MiddleView.h"
#include "tests/screens/SkinShopFixture.h"
#include "toolkit/Util/ObjectUtil.h"

namespace skinshop_test {
namespace {

using Ashgrove::UserData;
using Korvane::Core::User;

const std::string kOwnedFile = SkinShopManager::SAVE_SKINDATA_NAME;
// Gives the name a file has on disk. WriteEncoded and Decoded take the plain name, while the raw
// helpers and the checks for a file need this form.
std::string Stored(const std::string& name) { return Korvane::Core::ExtensionMethod::EncodeToBase64(name); }

// The tests follow a skin from its price to its use: a tile is pressed, SkinShopManager records
// the grant in the ownership file, SkinManager stores the equipped id, and the tiles of the open
// popup change to match. Many of them play several runs, using Restart to drop what is in memory
// and ClearFolder to drop what is on disk.
class SkinOwnershipTest : public SkinShopTest {
protected:
    // The error code keeps a file that cannot be deleted from throwing out of the test.
    void ClearFolder() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path(), ec);
    }
};

// Each case writes a file, starts a run and compares the owned list, order included. Damage is
// handled at two levels: a file that cannot be read as a list leaves just 101, while a bad element
// is left out and the good ones stay.
TEST_F(SkinOwnershipTest, OwnedSkinsAreReadFromTheirFile) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file; "!raw": a file that does not decode
        std::vector<int> owned;
        bool movedAside;
    } cases[] = {
        {"no file", nullptr, {101}, false},
        {"empty file", "", {101}, true},
        {"in the order they became owned", R"(["101","204","302"])", {101, 204, 302}, false},
        {"the first skin is always owned, first", R"(["302","204"])", {101, 302, 204}, false},
        {"repeats and nulls", R"(["204",null,"204",303])", {101, 204, 303}, false},
        {"an id the sheet does not know", R"(["777"])", {101, 777}, false},
        {"not JSON", R"(["101","204")", {101}, true},
        {"not an array", R"({"owned": ["204"]})", {101}, true},
        {"not decodable", "!raw", {101}, true},
        {"elements that are no id", R"(["abc","0","-3","20.5","204"])", {101, 204}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolder();
        // The error count below is per case, so lines logged by earlier cases have to go.
        lines.clear();
        if (c.text && std::string(c.text) == "!raw")
            WriteRaw(Stored(kOwnedFile), "%%% not base64 %%%");
        else if (c.text)
            WriteEncoded(kOwnedFile, c.text);
        Restart();
        // The list keeps the file's order, with 101 put in front if it is missing and repeats
        // dropped: "302","204" gives 101, 302, 204. Id 777 stays although the sheet has no such
        // skin.
        EXPECT_EQ(SkinShopManager::OwnedSkinIds(), c.owned);
        for (int id : c.owned) EXPECT_TRUE(SkinShopManager::HasSkin(id)) << id;
        // No case lists 105, so it stands for a skin that must not become owned by accident.
        EXPECT_FALSE(SkinShopManager::HasSkin(105));
        // A damaged file is kept aside for recovery, with one clear error line.
        EXPECT_EQ(engine::FileExists(In(Stored(kOwnedFile) + ".bad")), c.movedAside);
        EXPECT_EQ(Count(engine::LogType::Error, "[SkinShopManager]"), c.movedAside ? 1u : 0u);
        // Nothing is written before the first grant.
        if (!c.text) {
            // Loading with no file gives the player skin 101 in memory only, without creating a
            // file for it.
            EXPECT_FALSE(engine::FileExists(In(Stored(kOwnedFile))));
        }
    }
    // (the last case: one line names every element that was left out; the good one stays owned)
    EXPECT_TRUE(Logged(R"([SkinShopManager] "ag_ssm_sd" holds ""abc"", which is no skin id; holds ""0"", which is no )"
                       R"(skin id; holds ""-3"", which is no skin id; holds ""20.5"", which is no skin id; moved aside to )" +
                       In(Stored(kOwnedFile) + ".bad") + "; the other skins stay owned."));
}

TEST_F(SkinOwnershipTest, AGrantIsSavedAtOnceAndReadByTheNextRun) {
    Start();
    SkinShopManager::PurchaseSkin(204);
    EXPECT_EQ(Decoded(kOwnedFile), R"(["101","204"])");
    EXPECT_EQ(Count(engine::LogType::Log, "SkinShopManager.PurchaseSkin - "), 1u);
    EXPECT_TRUE(Logged("SkinShopManager.PurchaseSkin - Rare_Normal_204"));
    SkinShopManager::PurchaseSkin(401);
    EXPECT_TRUE(Logged("SkinShopManager.PurchaseSkin - Common_Christmas_401"));

    // An owned skin, an id unknown to the sheet: nothing happens, nothing is written.
    WriteEncoded(kOwnedFile, "sentinel");
    // 101 and 204 are already owned; 999 and 0 are not in the sheet. Any save would replace the
    // sentinel text, so finding it intact proves that nothing was written.
    for (int id : {101, 204, 999, 0}) SkinShopManager::PurchaseSkin(id);
    EXPECT_EQ(Decoded(kOwnedFile), "sentinel");
    // Still the two lines from 204 and 401, so the refused grants were not logged as purchases
    // either.
    EXPECT_EQ(Count(engine::LogType::Log, "SkinShopManager.PurchaseSkin - "), 2u);

    // The sentinel is not a valid list, so the real contents are put back before the next run
    // reads the file.
    WriteEncoded(kOwnedFile, R"(["101","204","401"])");
    Restart();
    EXPECT_EQ(SkinShopManager::OwnedSkinIds(), (std::vector<int>{101, 204, 401}));
    // Skins owned at the start of the run cannot be granted again.
    EXPECT_FALSE(SkinShopManager::IsNotOwnedAtStart(204));
    // 302 was not in the file when this run began, so it can still be granted.
    EXPECT_TRUE(SkinShopManager::IsNotOwnedAtStart(302));
}

TEST_F(SkinOwnershipTest, ADamagedFileSurvivesTheNextGrant) {
    // The text is cut off inside the last string. It is properly encoded, so it decodes and then
    // fails as JSON.
    WriteEncoded(kOwnedFile, R"(["101","204","30)");
    // Taken before Start, because loading moves the damaged file away.
    const std::string damaged = Raw(Stored(kOwnedFile));
    Start();
    EXPECT_EQ(SkinShopManager::OwnedSkinIds(), std::vector<int>{101});
    SkinShopManager::PurchaseSkin(301);
    // The new file is written from what is owned in memory, 101 and 301. Skin 204 is not in it, as
    // it could not be read from the damaged text.
    EXPECT_EQ(Decoded(kOwnedFile), R"(["101","301"])");
    // The copy must match the damaged file byte for byte even after a new save, or nothing could
    // be recovered from it.
    EXPECT_EQ(Raw(Stored(kOwnedFile) + ".bad"), damaged);
}

// Before Init the calls must return without building a popup or granting a skin.
TEST_F(SkinOwnershipTest, NothingBeforeInitAndNoShopWithoutItsTemplate) {
    SkinShopManager::Show();
    SkinShopManager::CreateView();
    SkinShopManager::PurchaseSkin(204);
    EXPECT_EQ(SkinShopManager::View(), nullptr);
    EXPECT_FALSE(SkinShopManager::HasSkin(204));
    // The id is remembered even though the grant was refused, so this field does not prove
    // ownership.
    EXPECT_EQ(SkinShopManager::LastPurchasedSkin, 204);

    // A resource folder without the popup: an error line, and ownership still works.
    engine::Paths::SetResourcePath(dir.string());
    // Drops cached resources, so that the popup's template is really looked up in the new folder
    // and not found in memory.
    engine::Resources::UnloadAll();
    Start();
    SkinShopManager::Show();
    EXPECT_EQ(SkinShopManager::View(), nullptr);
    EXPECT_TRUE(Logged("SkinShopManager Skin/UI/SkinShopView에 프리팹이 없습니다."));
    // The earlier refused call for the same skin must not stand in the way of this one.
    SkinShopManager::PurchaseSkin(204);
    EXPECT_TRUE(SkinShopManager::HasSkin(204));
    EXPECT_EQ(Decoded(kOwnedFile), R"(["101","204"])");
}

// ---------------------------------------------------------------- buying and equipping

TEST_F(SkinOwnershipTest, CoinsAndGemsBuyAtTheirPriceOrShowANotice) {
    // Each currency is tried at the exact price and one below it, since having just enough must
    // succeed. The other currency starts at a small amount that has to stay the same.
    struct Case {
        const char* name;
        int skin, coins, gems;
        bool bought;
        int coinsAfter, gemsAfter;
        const char* toast;
    } cases[] = {
        {"coins: exactly the price", 104, 3000, 7, true, 0, 7, ""},
        {"coins: one short", 104, 2999, 7, false, 2999, 7, "NOT ENOUGH COINS"},
        {"gems: exactly the price", 203, 10, 50, true, 10, 0, ""},
        {"gems: one short", 203, 10, 49, false, 10, 49, "NOT ENOUGH GEMS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolder();
        Restart();
        // Set after the restart, so that each case begins with its own balances whatever the case
        // before it spent.
        User::SetCoin(c.coins);
        UserData::SetJamCoin(c.gems);
        OpenShop();
        // Removes any toast from before, so that the text read below comes from this press.
        ClearToast();
        SkinItemView* tile = Tile(c.skin);
        ASSERT_NE(tile, nullptr);
        // A visible price shows that the skin is for sale and not yet owned; otherwise the press
        // would not test a purchase.
        ASSERT_TRUE(Active(tile->GO_PricePanel));
        tile->BTN_Skin->Press();
        EXPECT_EQ(SkinShopManager::HasSkin(c.skin), c.bought);
        EXPECT_EQ(User::Coin(), c.coinsAfter);
        EXPECT_EQ(UserData::Jam, c.gemsAfter);
        EXPECT_EQ(ToastText(), c.toast);
        // Bought means granted and equipped at once, all of it on disk.
        EXPECT_EQ(SkinManager::EquipSkinId(), c.bought ? c.skin : 101);
        // Exactly one tile carries the mark: the bought skin, or still 101 after a refusal.
        EXPECT_EQ(Marked(), std::vector<int>{c.bought ? c.skin : 101});
        EXPECT_EQ(Active(tile->GO_PricePanel), !c.bought);
        if (c.bought) {
            EXPECT_EQ(Decoded(kOwnedFile), "[\"101\",\"" + std::to_string(c.skin) + "\"]");
            // Buying writes two files: the owned list grows by the new id, while the equipped file
            // holds that id alone.
            EXPECT_EQ(Decoded(SkinManager::SAVE_EQUIPSKIN_NAME), "[\"" + std::to_string(c.skin) + "\"]");
        } else {
            // A refused purchase must not create the ownership file.
            EXPECT_FALSE(engine::FileExists(In(Stored(kOwnedFile))));
        }
    }
}

// Follows skin 103 through its price of three videos: one is paid, one does not pay, then after a
// restart two more are paid and the last grants and equips the skin.
TEST_F(SkinOwnershipTest, ThePriceInVideosIsCountedAcrossRunsAndTheLastOneGrants) {
    Start();
    OpenShop();
    SkinItemView* tile = Tile(103);  // three videos
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->TMP_Price->text(), "0/3");

    tile->BTN_Skin->Press();
    tile->BTN_Skin->Press();  // the first video is still on: no second request
    // The request is still open, since no frame has run, so the second press was ignored.
    EXPECT_EQ(Korvane::Tidewell::Ads::AdsHelper::RequestCount(), 1);
    EXPECT_TRUE(Ashgrove::RVRewardManager::IsShowing);
    // The answer to the video arrives while frames run, so the count and the flag are checked only
    // after this.
    Frame(2);
    EXPECT_FALSE(Ashgrove::RVRewardManager::IsShowing);
    EXPECT_EQ(tile->TMP_Price->text(), "1/3");
    // The count is stored per skin, under its id followed by "skin_rv_count", and this is what
    // carries it into the next run.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("103skin_rv_count"), 1);

    // A video that does not pay changes nothing.
    Rewarded("closed");
    tile->BTN_Skin->Press();
    Frame(2);
    EXPECT_EQ(tile->TMP_Price->text(), "1/3");
    // The flag has to clear after an unpaid video too, or no further video could be requested.
    EXPECT_FALSE(Ashgrove::RVRewardManager::IsShowing);

    // Makes videos pay again, and then begins a new run with one of three counted.
    Rewarded("earned");
    Restart();
    OpenShop();
    // Looked up again, because the earlier pointer belongs to the popup of the previous run.
    tile = Tile(103);
    EXPECT_EQ(tile->TMP_Price->text(), "1/3");
    tile->BTN_Skin->Press();
    Frame(2);
    EXPECT_EQ(tile->TMP_Price->text(), "2/3");
    EXPECT_FALSE(SkinShopManager::HasSkin(103));
    tile->BTN_Skin->Press();
    Frame(2);
    EXPECT_TRUE(SkinShopManager::HasSkin(103));
    EXPECT_EQ(SkinManager::EquipSkinId(), 103);
    EXPECT_EQ(Marked(), std::vector<int>{103});
    // The third video grants the skin instead of being counted, so the stored number stays at 2,
    // one below the price.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("103skin_rv_count"), 2);
    EXPECT_FALSE(Active(tile->GO_PricePanel));
}

TEST_F(SkinOwnershipTest, VideosAlreadyWatchedUpToAPriceNowLowerPayForTheSkin) {
    engine::PlayerPrefs::SetInt("303skin_rv_count", 12);  // the sheet asks 10
    Start();
    OpenShop();
    SkinItemView* tile = Tile(303);
    ASSERT_NE(tile, nullptr);
    // The label caps the count at the price: 12 watched of 10 reads "10/10".
    EXPECT_EQ(tile->TMP_Price->text(), "10/10");
    tile->BTN_Skin->Press();
    // The price is already met, so the press grants and equips the skin without asking for a
    // video.
    EXPECT_EQ(Korvane::Tidewell::Ads::AdsHelper::RequestCount(), 0);
    EXPECT_TRUE(SkinShopManager::HasSkin(303));
    EXPECT_EQ(SkinManager::EquipSkinId(), 303);
}

TEST_F(SkinOwnershipTest, AnOwnedSkinIsEquippedWithOneTap) {
    Start();
    SkinShopManager::PurchaseSkin(204);  // a grant alone leaves the equipped skin
    OpenShop();
    EXPECT_EQ(Marked(), std::vector<int>{101});
    Tile(204)->BTN_Skin->Press();
    EXPECT_EQ(SkinManager::EquipSkinId(), 204);
    // The mark moves with the tap, while the popup stays open.
    EXPECT_EQ(Marked(), std::vector<int>{204});
    EXPECT_EQ(Decoded(SkinManager::SAVE_EQUIPSKIN_NAME), R"(["204"])");
    // Equipping a skin that is not owned moves no mark.
    SkinShopManager::EquipSkin(302);
    EXPECT_EQ(Marked(), std::vector<int>{204});
    Tile(101)->BTN_Skin->Press();
    EXPECT_EQ(Marked(), std::vector<int>{101});
    // Changing the equipped skin leaves the owned list as it was after the grant.
    EXPECT_EQ(Decoded(kOwnedFile), R"(["101","204"])");
}

// ---------------------------------------------------------------- locks

TEST_F(SkinOwnershipTest, ASilhouetteSkinStaysLockedUntilItsUnlockEvenWithCoins) {
    Start();
    // Far more than the price of 4000, so a refusal can only come from the lock.
    User::SetCoin(100000);
    OpenShop();
    SkinItemView* tile = Tile(105);  // the third silhouette: five plays, 4000 coins
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(Active(tile->BTN_Lock));
    EXPECT_TRUE(Active(tile->GO_ShadowCountPanel));
    // The tile shows one state at a time: a locked skin has its plays panel but no line for owned
    // skins.
    EXPECT_FALSE(Active(tile->GO_check_line));
    EXPECT_EQ(tile->TMP_ShadowCount->text(), "5 PLAYS");
    ClearToast();
    tile->BTN_Lock->Press();
    EXPECT_EQ(ToastText(), "PLAY TO UNLOCK");
    ClearToast();
    // Press is called straight on the tile's button, so the lock has to be checked in the tile's
    // own handler and not just by the button lying on top.
    tile->BTN_Skin->Press();  // under the lock: buys nothing
    EXPECT_EQ(ToastText(), "PLAY TO UNLOCK");
    EXPECT_FALSE(SkinShopManager::HasSkin(105));
    EXPECT_EQ(User::Coin(), 100000);

    // The silhouette in progress shows the plays still needed at every opening.
    UserData::ShadowID = 105;
    // For the silhouette in progress the label uses this remaining number, 2, in place of the 5
    // from the sheet.
    UserData::ShadowPlayCount = 2;
    // Closed and opened again because the label is refreshed on opening. The tile pointer stays
    // good, as the same popup is shown again.
    SkinShopManager::View()->Hide();
    OpenShop();
    EXPECT_EQ(tile->TMP_ShadowCount->text(), "2 PLAYS");

    // Raised while the popup is open: the tile swaps its lock for the price at once, without being
    // opened again.
    SkinManager::OnUnlockSkin().Invoke(105);
    EXPECT_FALSE(Active(tile->BTN_Lock));
    EXPECT_FALSE(Active(tile->GO_ShadowCountPanel));
    EXPECT_TRUE(Active(tile->GO_PricePanel));
    EXPECT_EQ(tile->TMP_Price->text(), "4000");
    // The unlock is saved under the skin's id, so a later run can show the price directly.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("105skin_ul"), 1);
    EXPECT_EQ(tile->TMP_Skill->rectTransform()->anchoredPosition(), SkinItemView::kUnlockedSkillPosition);
    tile->BTN_Skin->Press();
    EXPECT_TRUE(SkinShopManager::HasSkin(105));
    // The skin is now bought like any other: 100000 less 4000 leaves 96000.
    EXPECT_EQ(User::Coin(), 96000);
}

TEST_F(SkinOwnershipTest, ADeclinedSilhouetteSkinShowsItsPriceBeforeTheShopWasOpenedAndInLaterRuns) {
    Start();
    UserData::ShadowOrder = 1;
    UserData::ShadowID = 102;
    // The new-skin popup answered "no thanks": it builds the shop's popup and raises the unlock.
    auto* popup = Korvane::Util::ObjectUtil::LoadAndInstantiate<Ashgrove::SkinRewardView>("Skin/UI/SkinRewardView", nullptr);
    ASSERT_NE(popup, nullptr);
    popup->Show(nullptr, nullptr);
    // The button to decline is not there from the start, so the popup gets 170 frames before the
    // check that it is active.
    Frame(170);
    ASSERT_TRUE(Active(popup->BTN_NoThanks));
    popup->BTN_NoThanks->Press();
    EXPECT_FALSE(SkinShopManager::HasSkin(102));
    // Declining stores the unlock but grants nothing, so the skin goes on sale.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("102skin_ul"), 1);

    // The first round opens the shop in the run where the skin was declined; the second does so
    // after a restart, when the lock state has to come from the stored flag.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SkinShopView* view = OpenShop();
        ASSERT_NE(view, nullptr);
        SkinItemView* tile = Tile(102);
        EXPECT_FALSE(Active(tile->BTN_Lock));
        EXPECT_TRUE(Active(tile->GO_PricePanel));
        EXPECT_EQ(tile->TMP_Price->text(), "1500");
        Restart();
    }
}

// An event skin cannot be bought from its tile. It becomes usable through a grant from elsewhere,
// which the direct PurchaseSkin call plays here.
TEST_F(SkinOwnershipTest, EventSkinsAreLockedToTheirEventUntilGranted) {
    Start();
    OpenShop();
    struct Case {
        int skin;
        const char* toast;
    } cases[] = {{401, "PLAY CHRISTMAS EVENT MODE"}, {501, "PLAY SNACK EVENT MODE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        SkinItemView* tile = Tile(c.skin);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(Active(tile->BTN_Lock));
        EXPECT_TRUE(Active(tile->GO_ShadowCountPanel));
        EXPECT_EQ(tile->TMP_ShadowCount->text(), "EVENT");
        EXPECT_FALSE(Active(tile->IMG_PriceIcon));  // an apple price names no amount
        EXPECT_EQ(tile->TMP_Price->text(), "");
        // The text changes with the skin's type, so the toast is cleared to make sure the one read
        // belongs to this press.
        ClearToast();
        tile->BTN_Lock->Press();
        EXPECT_EQ(ToastText(), c.toast);

        // A quest reward grants it: lock and notice go, nothing to pay, one tap equips.
        SkinShopManager::PurchaseSkin(c.skin);
        // The tile was on screen during the grant, so it has to update itself without a new
        // opening.
        EXPECT_FALSE(Active(tile->BTN_Lock));
        EXPECT_FALSE(Active(tile->GO_ShadowCountPanel));
        EXPECT_FALSE(Active(tile->GO_PricePanel));
        tile->BTN_Skin->Press();
        EXPECT_EQ(SkinManager::EquipSkinId(), c.skin);
    }
}

TEST_F(SkinOwnershipTest, TilesFollowTheirSkinIdsAndRowsWithoutASkinGetNone) {
    // Removes the shipped shop rows. The skin sheet is loaded again, because tiles look up their
    // skin there.
    Korvane::Statics::DataBase::Clear();
    LoadSheet<Korvane::Statics::SkinData>("SkinData_1");
    // Row 1 has a shop id different from its skin id, row 2 has skin id 0, row 3 names a skin the
    // sheet lacks, and row 4 has a negative price. Rows 2 and 3 must give no tile.
    Korvane::Statics::DataBase::Parse<Korvane::Statics::SkinShop>(R"([{"id": "int"},
        {"id": 1, "category": 1, "order": 1, "price_type": 1, "price_value": 10, "skin_id": 104, "unlock_type": 2},
        {"id": 2, "category": 1, "order": 2, "price_type": 1, "price_value": 10, "skin_id": 0, "unlock_type": 1},
        {"id": 3, "category": 1, "order": 3, "price_type": 1, "price_value": 10, "skin_id": 150, "unlock_type": 1},
        {"id": 4, "category": 2, "order": 1, "price_type": 1, "price_value": -50, "skin_id": 202, "unlock_type": 1}])");
    Start();
    // Exactly the price of skin 104, so buying it leaves 0 coins for the check on the free skin.
    User::SetCoin(10);
    SkinShopView* view = OpenShop();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Tiles().size(), 2u);
    EXPECT_TRUE(Logged("[SkinItemView - Init] - SkinID : 0, 잘못된 스킨 ID 값으로 초기화를 시도했습니다"));
    EXPECT_TRUE(Logged("[SkinItemView - Init] - SkinID : 150 에 따른 SkinData가 존재하지 않습니다."));
    // Three rows belong to this page and two were refused; a count of 1 shows that they left no
    // empty tile behind.
    EXPECT_EQ(view->_scrollContentsList[0]->childCount(), 1);

    // Row 1 sells skin 104: the unlock, the grant and the equipped mark all find it.
    SkinItemView* tile = view->TileOf(104);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(Active(tile->BTN_Lock));
    SkinManager::OnUnlockSkin().Invoke(104);
    EXPECT_FALSE(Active(tile->BTN_Lock));
    tile->BTN_Skin->Press();
    EXPECT_EQ(Marked(), std::vector<int>{104});

    // A price below zero in the sheet is free, not a payout.
    SkinItemView* odd = Tile(202);
    EXPECT_EQ(odd->TMP_Price->text(), "0");
    odd->BTN_Skin->Press();
    EXPECT_TRUE(SkinShopManager::HasSkin(202));
    // Taking -50 at face value would have raised the balance to 50. Treated as 0, it costs nothing
    // and pays nothing.
    EXPECT_EQ(User::Coin(), 0);
}

// ---------------------------------------------------------------- the popup

TEST_F(SkinShopTest, ThePopupOpensOnItsCommonPageAndSwitchesPagesByTab) {
    Start();
    std::vector<bool> popups;
    // Records what the popup announces: true when it opens and false when it closes.
    Ashgrove::PopupHelper::AddListner([&](bool on) { popups.push_back(on); });
    int hidden = 0;
    SkinShopManager::Show([&] { ++hidden; });
    SkinShopView* view = SkinShopManager::View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_EQ(popups, std::vector<bool>{true});
    // Opening counts as one visit in both counters; switching tabs later is counted separately.
    EXPECT_EQ(UserData::SkinShop_Visit_Count, 1);
    EXPECT_EQ(UserData::TotalSkinShopVisitCount, 1);
    EXPECT_EQ(view->OpenedContents(), 0);

    // Each page holds its category's tiles in the sheet's order.
    const std::vector<std::vector<int>> pages = {{101, 102, 103, 104, 105, 401, 501},
                                                 {201, 202, 203, 204, 402, 403, 502, 503},
                                                 {301, 302, 303, 404, 405, 504, 505}};
    for (size_t p = 0; p < pages.size(); ++p) {
        std::vector<int> ids;
        // Children are read in their order on the page, which is the order the player sees. A
        // child that is not a tile is passed over.
        for (engine::Transform* child : view->_scrollContentsList[p]->children())
            if (auto* tile = child->GetComponent<SkinItemView>()) ids.push_back(tile->SkinId());
        EXPECT_EQ(ids, pages[p]) << p;
    }

    // The popup opens on page 0, so starting with page 2 makes each press a real change, and the
    // last one returns to the first page.
    struct Case {
        engine::Button* tab;
        int page;
    } cases[] = {{view->BTN_CategoryEpic.get(), 2}, {view->BTN_CategoryRare.get(), 1},
                 {view->BTN_CategoryCommon.get(), 0}};
    // These arrays are indexed by page number, so one loop can compare the open page's look with
    // that of the other two.
    engine::Image* tabImages[] = {view->BTN_CategoryCommon->GetComponent<engine::Image>(),
                                  view->BTN_CategoryRare->GetComponent<engine::Image>(),
                                  view->BTN_CategoryEpic->GetComponent<engine::Image>()};
    engine::TMP_Text* labels[] = {view->TMP_Common.get(), view->TMP_Rare.get(), view->TMP_Epic.get()};
    const std::shared_ptr<engine::Sprite> selected[] = {view->_categoryCommonSprite, view->_categoryRareSprite,
                                                        view->_categoryEpicSprite};
    const engine::Color colours[] = {view->_categoryCommonFontColor, view->_categoryRareFontColor,
                                     view->_categoryEpicFontColor};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        c.tab->Press();
        EXPECT_EQ(view->OpenedContents(), c.page);
        // The scroll area has to be pointed at the open page; otherwise dragging would move a
        // hidden one.
        EXPECT_EQ(view->_scrollRect->content.get(), view->_scrollContentsList[c.page].get());
        // Checks all three tabs after each press, which also shows that the tab left behind went
        // back to its inactive sprite and white label.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view->_scrollContentsList[i]->gameObject()->activeSelf(), i == c.page) << i;
            EXPECT_EQ(tabImages[i]->sprite(), i == c.page ? selected[i] : view->_categoryDeactiveSprite) << i;
            EXPECT_EQ(labels[i]->color(), i == c.page ? colours[i] : engine::Color::white()) << i;
        }
    }
    // Guards the sprite checks above, which would also pass if both sprites were null or the same.
    EXPECT_NE(view->_categoryEpicSprite, nullptr);
    EXPECT_NE(view->_categoryEpicSprite, view->_categoryDeactiveSprite);
    EXPECT_EQ(UserData::TotalSkinShopClickCount, 3);

    view->BTN_Back->Press();
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    EXPECT_EQ(hidden, 1);
    // The callback belongs to a single opening: it has run once, and closing a closed popup must
    // not run it again.
    view->Hide();  // a second close runs no onHide again
    EXPECT_EQ(hidden, 1);

    SkinShopManager::Show();
    EXPECT_EQ(UserData::SkinShop_Visit_Count, 2);
    // The second Show reuses the popup, so pointers to it stay good for the rest of the run.
    EXPECT_EQ(SkinShopManager::View(), view);  // one popup for the whole run
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(SkinShopTest, TheMiddleBarOpensTheShopOnceOwnershipIsLoaded) {
    auto* bar = Ashgrove::UI::MiddleView::Instance();
    ASSERT_NE(bar, nullptr);
    bar->BTN_Skin->Press();
    // Ownership is not loaded yet, so the press must neither build the popup nor crash.
    EXPECT_EQ(SkinShopManager::View(), nullptr);
    Start();
    bar->BTN_Skin->Press();
    ASSERT_NE(SkinShopManager::View(), nullptr);
    EXPECT_TRUE(SkinShopManager::View()->gameObject()->activeSelf());
}

// The payment needs both an earned video and a usable amount. The amount is text from the config:
// "20" pays 20, while "abc" and "-5" pay nothing even when the video was earned.
TEST_F(SkinShopTest, TheGemVideoPaysTheConfiguredGemsOnlyWhenEarned) {
    struct Case {
        const char* answer;
        const char* value;
        int gems;
    } cases[] = {{"earned", "20", 20}, {"closed", "20", 0}, {"fail", "20", 0}, {"earned", "abc", 0}, {"earned", "-5", 0}};
    Start();
    SkinShopView* view = OpenShop();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.value);
        // Replaces the config with a single row before the press, so the amount is the one from
        // this case.
        Korvane::Statics::DataBase::Parse<Korvane::Statics::RemoteConfig>(
            std::string(R"([{"id": "int", "key": "string"}, {"id": 1, "key": "S_RV_VALUE", "value": ")") + c.value +
            "\"}]");
        // Starting from zero makes the balance afterwards equal to what the video paid.
        UserData::SetJamCoin(0);
        Rewarded(c.answer);
        view->BTN_RVJam->Press();
        view->BTN_RVJam->Press();  // ignored while the first is on
        EXPECT_TRUE(Ashgrove::RVRewardManager::IsShowing);
        Frame(2);
        EXPECT_EQ(UserData::Jam, c.gems);
        EXPECT_FALSE(Ashgrove::RVRewardManager::IsShowing);
    }
    // Five cases with two presses each make five requests, so each second press was ignored and
    // each video's end allowed the next one.
    EXPECT_EQ(Korvane::Tidewell::Ads::AdsHelper::RequestCount(), 5);
}

}  // namespace
}  // namespace skinshop_test
