// On the desktop a full-screen ad and the consent form are dialogs the player answers; headless
// the stand-ins answer as scripted. Also renders the ad screens once (ASHGROVE_KEEP_SHOTS=DIR
// keeps the pictures).
#include <cstdlib>
#include <string>

#include "ads/AdTestUI.h"
#include "ads/LobbyInterstitialCountdownView.h"
#include "engine/render/Camera.h"
#include "engine/core/Application.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Screen.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/ScreenActions.h"
#include "engine/runtime/Script.h"
#include "platform/ads/DesktopAdDialog.h"
#include "tests/ads/AdsFixture.h"
#include "toolkit/Util/ObjectUtil.h"

using platform::ads::DesktopAdDialog;
using platform::ads::MaxSdk;

namespace {

// Switches the desktop dialogs on and plays the player's part by pressing their buttons by name. A
// press takes the dialog out of use at once, while the ad's own events follow on later frames, so
// the tests run some frames between a press and its checks. The same flow is used for rewarded
// videos, interstitials, app open ads and the consent form. One test turns the dialogs off to see
// the scripted answers, and the last renders the screens to image files.
class DesktopAdDialogTest : public ads_test::AdsTest {
protected:
    // The SDK needs a frame to finish starting. The handlers count rewards and closes separately,
    // since a video can close without a reward.
    void SetUp() override {
        AdsTest::SetUp();
        DesktopAdDialog::SetEnabledForTests(true);
        MaxSdk::SetSdkKey("key");
        MaxSdk::InitializeSdk();
        Frame();
        MaxSdk::Rewarded().OnAdReceivedRewardEvent += [this](const std::string&, const platform::ads::MaxAdInfo&) { ++rewards; };
        MaxSdk::Rewarded().OnAdHiddenEvent += [this](const std::string&, const platform::ads::MaxAdInfo&) { ++hidden; };
    }
    // Gives the choice back to the automatic rule, so the override doesn't reach later tests.
    void TearDown() override {
        DesktopAdDialog::SetEnabledForTests(std::nullopt);
        AdsTest::TearDown();
    }
    // A loaded rewarded video, shown and displayed.
    void ShowRewarded() {
        // Loading takes a frame, and a show before that would find no ad. The second frame below
        // lets the ad reach the screen.
        MaxSdk::LoadRewardedAd("rv");
        Frame();
        ASSERT_TRUE(MaxSdk::IsRewardedAdReady("rv"));
        MaxSdk::ShowRewardedAd("rv", "Boost_Magnet");
        Frame();
    }
    static bool Press(const std::string& field) {
        std::string error;
        // Pressed through the named screen actions, so "BTN_Close" becomes
        // "DesktopAdDialog.BTN_Close". The action's error text is printed if the press fails.
        const bool ok = engine::ScreenActions::Press("DesktopAdDialog." + field, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    int rewards = 0, hidden = 0;
};

TEST_F(DesktopAdDialogTest, RewardedVideoWaitsForThePlayersChoice) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watch to the end" : "close");
        // Both choices run in one fixture, so the counters are cleared between them.
        rewards = hidden = 0;
        ShowRewarded();
        DesktopAdDialog* dialog = DesktopAdDialog::Current();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->kind(), DesktopAdDialog::Kind::Rewarded);
        EXPECT_TRUE(dialog->BTN_Watch && dialog->BTN_Close);
        Frame(30);  // the scripted close never comes while the dialog is up
        EXPECT_EQ(hidden, 0);
        EXPECT_TRUE(MaxSdk::IsShowingFullscreenAd());

        ASSERT_TRUE(Press(watch ? "BTN_Watch" : "BTN_Close"));
        // The object outlives the press by some frames, so the pointer can still be used here
        // although Current() is already null. For the watch case this also checks that a late
        // close doesn't take the reward away.
        dialog->BTN_Close->Press();  // a second tap before it is gone changes nothing
        EXPECT_EQ(hidden, 0);         // never inside the press
        EXPECT_EQ(DesktopAdDialog::Current(), nullptr);
        Frame(3);
        // The close event comes with either button, the reward with BTN_Watch alone.
        EXPECT_EQ(rewards, watch ? 1 : 0);
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(MaxSdk::IsShowingFullscreenAd());
        EXPECT_FALSE(engine::GameObject::Find("DesktopAdDialog"));
    }
}

// Neither ad gives a reward, so closing is the one thing the player can do. The app open ad comes
// from another SDK with its own load callback but ends up in the same dialog.
TEST_F(DesktopAdDialogTest, InterstitialAndAppOpenAdCloseOnClose) {
    int interstitialHidden = 0, appOpenClosed = 0;
    MaxSdk::Interstitial().OnAdHiddenEvent += [&](const std::string&, const platform::ads::MaxAdInfo&) { ++interstitialHidden; };
    MaxSdk::LoadInterstitial("is");
    Frame();
    MaxSdk::ShowInterstitial("is");
    Frame(5);
    ASSERT_NE(DesktopAdDialog::Current(), nullptr);
    EXPECT_EQ(DesktopAdDialog::Current()->kind(), DesktopAdDialog::Kind::Interstitial);
    // The watch button belongs to the rewarded dialog; here its reference is empty.
    EXPECT_FALSE(DesktopAdDialog::Current()->BTN_Watch);
    ASSERT_TRUE(Press("BTN_Close"));
    Frame(2);
    EXPECT_EQ(interstitialHidden, 1);

    std::shared_ptr<platform::ads::mobileads::AppOpenAd> ad;
    // The loaded ad arrives in the callback a frame later and is kept in the shared pointer. The
    // close handler is attached to that object before Show.
    platform::ads::mobileads::AppOpenAd::Load("ao", platform::ads::mobileads::ScreenOrientation::Portrait, {},
                                             [&](auto loaded, auto) { ad = loaded; });
    Frame();
    ASSERT_TRUE(ad);
    ad->OnAdFullScreenContentClosed += [&] { ++appOpenClosed; };
    ad->Show();
    Frame(5);
    ASSERT_NE(DesktopAdDialog::Current(), nullptr);
    EXPECT_EQ(DesktopAdDialog::Current()->kind(), DesktopAdDialog::Kind::AppOpen);
    EXPECT_EQ(appOpenClosed, 0);
    ASSERT_TRUE(Press("BTN_Close"));
    Frame(2);
    EXPECT_EQ(appOpenClosed, 1);
}

TEST_F(DesktopAdDialogTest, ConsentFormAnswersWithThePlayersChoice) {
    using namespace platform::ads::ump;
    for (auto [field, status] : {std::pair{"BTN_Consent", ConsentStatus::Obtained},
                                 std::pair{"BTN_Decline", ConsentStatus::Required}}) {
        SCOPED_TRACE(field);
        // Clears the status the previous choice left behind, so Obtained can't carry over into the
        // decline case.
        ResetStandIn();
        int dismissed = 0;
        ConsentForm().Show([&](std::optional<FormError> error) {
            // Declining is an answer and not a failure: the form is dismissed without an error and
            // the status remains Required.
            EXPECT_FALSE(error);
            ++dismissed;
        });
        Frame(5);
        ASSERT_NE(DesktopAdDialog::Current(), nullptr);
        EXPECT_EQ(DesktopAdDialog::Current()->kind(), DesktopAdDialog::Kind::Consent);
        EXPECT_EQ(dismissed, 0);
        ASSERT_TRUE(Press(field));
        Frame(2);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(ConsentInformation::Status(), status);
    }
}

TEST_F(DesktopAdDialogTest, HeadlessShowsNoDialogAndAnswersAsScripted) {
    // SetUp forced the dialogs on; without the override, the headless flag set next decides.
    DesktopAdDialog::SetEnabledForTests(std::nullopt);
    engine::Application::SetHeadless(true);
    EXPECT_FALSE(DesktopAdDialog::Enabled());
    ShowRewarded();
    EXPECT_EQ(DesktopAdDialog::Current(), nullptr);
    // A few frames are enough for the scripted reward and close, whereas with a dialog up 30
    // frames brought neither.
    Frame(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(engine::GameObject::Find("DesktopAdDialog"));
    // The flag is static and would carry over to later tests. The checks in this body are EXPECTs,
    // which don't return early, so this line runs even after one fails.
    engine::Application::SetHeadless(false);
}

// The badge, the test panel and a dialog, rendered as a player would see them.
TEST_F(DesktopAdDialogTest, AdScreensRender) {
    namespace fs = std::filesystem;
    // Fixes the picture size that the checks at the end expect, 900 by 1600.
    engine::Screen::SetSize(engine::Screen::kVirtualWidth, engine::Screen::kVirtualHeight);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<engine::Camera>();
    c->clearFlags = engine::CameraClearFlags::SolidColor;
    c->backgroundColor = engine::Color(0.09f, 0.13f, 0.24f, 1);

    // A countdown that stands still at 3, so the badge text is known to be "ADS IN 3" however many
    // frames are run.
    struct Ticking : Ashgrove::InterstitialAds::ICountdownInst {
        int Countdown() const override { return 3; }
        Ashgrove::InterstitialAds::ECountdownState CurState() const override {
            return Ashgrove::InterstitialAds::ECountdownState::Countdown;
        }
    } ticking;
    auto* badge = Korvane::Util::ObjectUtil::LoadAndInstantiate<Ashgrove::InterstitialAds::LobbyInterstitialCountdownView>(
        "Interstitial/LobbyInterstitialCountdownView", nullptr);
    ASSERT_NE(badge, nullptr);
    badge->Init(&ticking);
    engine::HostOptions opts;
    // Two frames let the badge take over the number before the picture is taken. Run returns 0 on
    // success, and the pictures end up under the test's own folder.
    EXPECT_EQ(engine::Script::Run("frames 2\nscreenshot shots/ad_badge.png\n", opts, "badge"), 0);
    EXPECT_EQ(badge->TMP_Text->text(), "ADS IN 3");

    Korvane::Ads::AdTestUI::Create();
    ASSERT_NE(Korvane::Ads::AdTestUI::Current(), nullptr);
    Korvane::Ads::AdTestUI::Current()->OnShowRewardVideo();
    EXPECT_EQ(engine::Script::Run("frames 2\nscreenshot shots/ad_test_panel.png\n", opts, "panel"), 0);
    Korvane::Ads::AdTestUI::Current()->OnClose();

    ShowRewarded();
    EXPECT_EQ(engine::Script::Run("frames 1\nscreenshot shots/ad_dialog_rewarded.png\n", opts, "rewarded"), 0);
    // The rewarded dialog is closed first, so the next picture shows the consent form and not the
    // ad.
    ASSERT_TRUE(Press("BTN_Close"));
    platform::ads::ump::ConsentForm().Show(nullptr);
    EXPECT_EQ(engine::Script::Run("frames 2\nscreenshot shots/ad_dialog_consent.png\n", opts, "consent"), 0);

    for (const char* shot : {"ad_badge.png", "ad_test_panel.png", "ad_dialog_rewarded.png", "ad_dialog_consent.png"}) {
        engine::PixelBuffer px;
        // Decoding the file shows that a real image was written and not just a file of that name.
        ASSERT_TRUE(engine::DecodeImageFile((dir / "shots" / shot).string(), px, nullptr)) << shot;
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        // The target folder has to exist already: copy_file doesn't create it and throws on
        // failure.
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            fs::copy_file(dir / "shots" / shot, fs::path(keep) / shot, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
