// The skin shop's pages and states under the lobby's top bar, from the shipped templates and
// sheets, captured to PNG (kept in $ASHGROVE_KEEP_SHOTS when set).
#include <cstdlib>
#include <filesystem>

#include "engine/render/SdlPainter.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/ui/Canvas.h"
#include "screens/UI/TopView.h"
#include "tests/screens/SkinShopFixture.h"

namespace skinshop_test {
namespace {

namespace fs = std::filesystem;

class SkinShopShowcase : public SkinShopTest {
protected:
    void SetUp() override {
        SkinShopTest::SetUp();
        // A dark backdrop in place of the arena.
        auto* bg = engine::GameObject::CreateWith<engine::RectTransform>("Backdrop");
        bg->AddComponent<engine::Canvas>();
        auto* rt = bg->GetComponent<engine::RectTransform>();
        rt->SetAnchoredPosition({450, 800});
        rt->SetSizeDelta({900, 1600});
        bg->AddComponent<engine::Image>()->SetColor(engine::Color(0.17f, 0.23f, 0.33f, 1));
        // Owned: 101 and 204 (equipped); two of five videos toward 201; the first silhouette half done.
        WriteEncoded(SkinShopManager::SAVE_SKINDATA_NAME, R"(["101","204","303"])");
        WriteEncoded(SkinManager::SAVE_EQUIPSKIN_NAME, R"(["204"])");
        engine::PlayerPrefs::SetInt("201skin_rv_count", 2);
        engine::PlayerPrefs::SetInt("105skin_ul", 1);
        Ashgrove::UserData::ShadowID = 102;
        Ashgrove::UserData::ShadowPlayCount = 2;
        Korvane::Core::User::SetCoin(3500);
        Ashgrove::UserData::SetJamCoin(60);
        Start();
        if (auto* top = Ashgrove::UI::TopView::Instance()) top->Show();
    }
    void Shot(const std::string& name, const std::string& steps = "seconds 0.5\n") {
        engine::HostOptions opts;
        ASSERT_EQ(engine::Script::Run(steps + "screenshot shots/" + name + ".png\n", opts, name), 0);
        engine::PixelBuffer px;
        ASSERT_TRUE(engine::DecodeImageFile((dir / "shots" / (name + ".png")).string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            fs::copy_file(dir / "shots" / (name + ".png"), fs::path(keep) / (name + ".png"),
                          fs::copy_options::overwrite_existing);
    }
};

TEST_F(SkinShopShowcase, PagesLocksPricesAndANotice) {
    SkinShopView* view = OpenShop();
    ASSERT_NE(view, nullptr);
    Shot("skinshop_common");
    // Scrolled to the last row of the page.
    Shot("skinshop_common_scrolled", "drag 450 1200 450 700 0.4\nseconds 1.5\n");
    view->BTN_CategoryRare->Press();
    Shot("skinshop_rare");
    view->BTN_CategoryEpic->Press();
    Tile(301)->BTN_Skin->Press();  // 150 gems: 60 are not enough
    Shot("skinshop_epic_notice", "seconds 0.4\n");
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace skinshop_test
