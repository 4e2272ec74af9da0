// The settings popup, the lobby's button highlight and the update notice over the real lobby
// views and a stand-in arena, captured to PNGs by a headless script (ASHGROVE_KEEP_SHOTS=DIR
// keeps copies).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "appcore/UserData.h"
#include "engine/core/Application.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "screens/Onboarding/SnackView.h"
#include "screens/Settings/GameSettingsView.h"
#include "screens/UI/LobbyView.h"
#include "screens/UI/MiddleView.h"
#include "screens/UI/TopView.h"
#include "tests/screens/SettingsFixture.h"
#include "toolkit/Util/ObjectUtil.h"

using namespace engine;
using Ashgrove::UserData;
using Ashgrove::UI::GameSettingsView;
using Ashgrove::UI::LobbyView;
using Ashgrove::UI::MiddleView;
using Ashgrove::UI::SnackView;
using Ashgrove::UI::ToggleOptionType;
using Ashgrove::UI::TopView;

namespace {

// Puts the lobby, its popups and its notices into known states over a drawn background and saves a
// PNG of each. SetUp builds the scene and shows the three lobby views; a test then changes
// something and calls Shoot, which runs a short script that lets time pass and takes the picture.
// The image is checked for decoding and size, not for its content, so the look is judged by eye
// from the kept copies. The flags tested beside the shots cover the behaviour.
class SettingsShowcaseTest : public settings_test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        Application::ResetQuit();
        // A dark field with a few feed dots behind the lobby.
        auto* arena = GameObject::CreateWith<RectTransform>("Arena");
        // A sorting order below zero draws the arena behind canvases of order zero and above.
        arena->AddComponent<Canvas>()->SetSortingOrder(-1);
        static_cast<RectTransform*>(arena->transform())->SetSizeDelta({900, 1600});
        auto* field = GameObject::CreateWith<RectTransform>("Field", arena->transform());
        auto* rt = static_cast<RectTransform*>(field->transform());
        // Anchors from corner to corner with no extra size make the field fill the arena exactly.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        field->AddComponent<Image>()->SetColor(Color(0.18f, 0.27f, 0.19f, 1));
        for (int i = 0; i < 40; ++i) {
            auto* dot = GameObject::CreateWith<RectTransform>("Feed", field->transform());
            auto* d = static_cast<RectTransform*>(dot->transform());
            d->SetAnchors({0, 0}, {0, 0});
            d->SetSizeDelta({18, 18});
            // Fixed arithmetic scatters the dots the same way on each run. Dot 5 gets x = 1055 %
            // 860 + 20 = 215 and y = 685 + 50 = 735. The ranges, 20 to 879 and 50 to 1549, keep
            // the dots inside 900 by 1600.
            d->SetAnchoredPosition({static_cast<float>((i * 211) % 860 + 20), static_cast<float>((i * 137) % 1500 + 50)});
            auto* img = dot->AddComponent<Image>();
            img->SetColor(i % 2 ? Color(1, 0.45f, 0.45f, 1) : Color(0.45f, 0.85f, 1, 1));
            // Half of the 18 unit side, which turns the square into a circle.
            img->cornerRadius = 9;
        }
        lobby = Korvane::Util::ObjectUtil::LoadAndInstantiate<LobbyView>("UI/LobbyView", nullptr);
        top = TopView::Instance();
        mid = MiddleView::Instance();
        // A fatal failure in SetUp skips the test body, so the tests can use these pointers
        // without checking them.
        ASSERT_NE(lobby, nullptr);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(mid, nullptr);
        lobby->Show();
        top->Show();
        mid->Show();
        Frame();  // the canvases fitted to the screen
    }
    // The default wait gives a script of "seconds 0.500000" followed by the screenshot line. The
    // picture is read back from the data folder, so the script's relative path has to resolve
    // there.
    void Shoot(const char* file, double seconds = 0.5) {
        HostOptions opts;
        const std::string script = "seconds " + std::to_string(seconds) + "\nscreenshot shots/" + file + "\n";
        EXPECT_EQ(Script::Run(script, opts, "settings"), 0);
        const auto path = data_ / "shots" / file;
        PixelBuffer px;
        ASSERT_TRUE(DecodeImageFile(path.string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        // The folder must already exist, because this form of copy_file throws when it can't
        // write. Copies from an earlier run are replaced.
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    LobbyView* lobby = nullptr;
    TopView* top = nullptr;
    MiddleView* mid = nullptr;
};

TEST_F(SettingsShowcaseTest, SettingsPopupStates) {
    Tap(top->BTN_GameSetting);
    ASSERT_NE(top->SettingView(), nullptr);
    auto* view = top->SettingView()->GetComponent<GameSettingsView>();
    ASSERT_NE(view, nullptr);
    Shoot("settings_open.png");

    // Both switches start on. Turning sound off sets IsMute to true while turning haptics off sets
    // IsHapticOn to false, hence the opposite checks below.
    for (auto& toggle : view->_toggleList) Tap(toggle->_btn);
    view->_nicknameField->TryRegistNickName("하늘");
    // Registering the name and filling the field are separate steps; this one changes the text
    // without raising the field's change event.
    view->_nicknameField->_inputField->SetTextWithoutNotify("하늘");
    Shoot("settings_off.png");
    EXPECT_TRUE(UserData::IsMute);
    EXPECT_FALSE(UserData::IsHapticOn);

    Tap(view->_btnClose);
    Shoot("settings_closed.png");
    EXPECT_TRUE(top->gameObject()->activeSelf());
}

TEST_F(SettingsShowcaseTest, ButtonHighlights) {
    lobby->ShowButtonOnboarding(static_cast<RectTransform*>(mid->BTN_Skin->transform()), [] {});
    Shoot("onboarding_skin.png", 2);
    // The highlight is sent to a new target without being hidden first, so it has to leave the
    // previous button by itself.
    lobby->Blind()->Appear(static_cast<RectTransform*>(top->BTN_GameSetting->transform()), nullptr);
    Shoot("onboarding_corner.png", 2);
    lobby->Blind()->Appear(static_cast<RectTransform*>(lobby->BTN_TapToStart->transform()), [] {});
    Shoot("onboarding_start.png", 2);
}

TEST_F(SettingsShowcaseTest, UpdateNotice) {
    bool christmas = false;
    // The hook is static and refers to a local, so it is reset at the end of the test. Changing
    // the local is enough to switch which notice the next Show picks.
    SnackView::IsChristmasLive = [&] { return christmas; };
    auto* notice = Korvane::Util::ObjectUtil::LoadAndInstantiate<SnackView>("UI/SnackView", nullptr);
    ASSERT_NE(notice, nullptr);
    notice->Show({});
    Shoot("notice_update.png");
    notice->Hide();
    // The shot also lets half a second pass, which the notice needs to finish hiding before the
    // check below.
    Shoot("notice_gone.png");
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    christmas = true;
    notice->Show({});
    Shoot("notice_coming_soon.png");
    SnackView::IsChristmasLive = nullptr;
}

}  // namespace
