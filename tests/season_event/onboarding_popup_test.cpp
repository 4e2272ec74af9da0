// The Snack introduction popup: its date label, the start button that opens a Snack match free
// of the entry price, and the close button's fly-away into the lobby's Snack button.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "appcore/Core/FileSaveUtil.h"
#include "engine/core/Object.h"
#include "engine/render/SdlPainter.h"
#include "engine/resources/Template.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/ui/Canvas.h"
#include "season_event/SeasonEventLinks.h"
#include "season_event/SnackEvent/UI/SnackEventOnboardingPopup.h"
#include "tests/season_event/SeasonEventFixture.h"
#include "toolkit/Util/ObjectUtil.h"

namespace {

using Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventOnboardingPopup;
using Ashgrove::UI::LobbyLinks;
using engine::DateTime;
using season_event_test::ECurrencyType;
using season_event_test::SeasonEventManager;

// Holds a hand-built lobby bar, the Snack button the popup flies to, and the values the close
// callback records. The popup is loaded under the bar, so the tests need no lobby scene.
class OnboardingPopupTest : public season_event_test::SeasonEventTest {
protected:
    void SetUp() override {
        SeasonEventTest::SetUp();
        // The start button leads to a scene named "Snack", so that name must be in the build list.
        // Both scenes are empty because only the active scene's name is checked.
        engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}, {"Snack", [](engine::Scene&) {}}});
        // Noon on 25 December lies inside the shipped Snack period, 2026.12.20 to 2027.01.20.
        At(DateTime(2026, 12, 25, 12, 0, 0));
        // The middle bar's canvas with its Snack button near the top right.
        bar = engine::GameObject::CreateWith<engine::RectTransform>("MiddleView");
        bar->AddComponent<engine::Canvas>();
        auto* barRect = static_cast<engine::RectTransform*>(bar->transform());
        barRect->SetSizeDelta({900, 1600});
        barRect->SetPosition({450, 800, 0});
        auto* button = engine::GameObject::CreateWith<engine::RectTransform>("CLS_SnackButton", barRect);
        snackButton = static_cast<engine::RectTransform*>(button->transform());
        snackButton->SetSizeDelta({128, 170});
        snackButton->SetAnchoredPosition({360, 500});
    }

    // Loads the popup under the bar and steps one frame before handing it over. EXPECT_NE is used
    // because a fatal ASSERT cannot stand in a function that returns a value, so callers check for
    // null themselves.
    SnackEventOnboardingPopup* Create() {
        auto* popup = Korvane::Util::ObjectUtil::LoadAndInstantiate<SnackEventOnboardingPopup>(
            "UI/SnackEventOnboardingPopup", bar->transform());
        EXPECT_NE(popup, nullptr);
        Frame();
        return popup;
    }
    // A capture of the screen (kept in $ASHGROVE_KEEP_SHOTS when set).
    void Shot(const std::string& name, const std::string& steps) {
        engine::HostOptions opts;
        // The steps run first and the screenshot command is appended to them, so a non-empty
        // `steps` must end with a newline or the two commands would join into one line.
        ASSERT_EQ(engine::Script::Run(steps + "screenshot shots/" + name + ".png\n", opts, name), 0);
        engine::PixelBuffer px;
        // Decoding shows that a readable image was written. Its pixels are not compared with
        // anything.
        ASSERT_TRUE(engine::DecodeImageFile((dir / "shots" / (name + ".png")).string(), px, nullptr));
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(dir / "shots" / (name + ".png"), std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::string SavedRecordValue(const char* key) const {
        const std::string text = Korvane::Core::FileSaveUtil::Load(Ashgrove::UserData::FILE_NAME, true, true);
        auto j = nlohmann::json::parse(text, nullptr, false);
        return j.is_object() && j.contains(key) ? j[key].get<std::string>() : "<none>";
    }

    engine::GameObject* bar = nullptr;
    engine::RectTransform* snackButton = nullptr;
    int closed = 0;
    // Copied inside the close callback, because the popup is gone by the time the test can look at
    // it.
    engine::Vector3 endScale{1, 1, 1}, endPos;
};

TEST_F(OnboardingPopupTest, TheDateLabelShowsTheEventsFirstAndLastDay) {
    struct Case {
        const char* start;
        const char* end;
        const char* label;
    };
    for (const Case& c : {Case{"2026.12.20", "2027.01.20", "12.20 ~ 01.20"},  // the shipped period
                          Case{"2027.01.05", "2027.01.19", "01.05 ~ 01.19"}}) {
        SCOPED_TRACE(c.label);
        // Both periods run in one test body, so the state of the previous round is reset before
        // the next dates are loaded.
        SeasonEventManager::ResetForTests();
        LoadStatics([&](auto& snack, auto&, auto&, auto&) {
            SetKey(snack, "event_start_date", c.start);
            SetKey(snack, "event_end_date", c.end);
        });
        SnackEventOnboardingPopup* popup = Create();
        ASSERT_NE(popup, nullptr);
        // The label drops the year: 2026.12.20 and 2027.01.20 become "12.20 ~ 01.20", even though
        // the period crosses New Year.
        EXPECT_EQ(popup->TMP_EventDate->text(), c.label);
        // Destroyed at once, so the next round does not start with an old popup still under the
        // bar.
        engine::Object::DestroyImmediate(popup->gameObject());
    }
}

TEST_F(OnboardingPopupTest, StartOpensTheSnackMatchFreeAndKeepsTheAcceptedChoice) {
    SetBalance(ECurrencyType::Apple, 2);  // short of the entry price
    // The Ref turns false once its object is destroyed, which a raw pointer could not show after
    // the frames below.
    engine::Ref<SnackEventOnboardingPopup> popup(Create());
    ASSERT_TRUE(popup);
    popup->OnButtonEvent(popup->BTN_Start.get());
    Frame(2);
    EXPECT_FALSE(popup);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Snack");
    // Still 2: the match opened although the price could not be met, and nothing was taken.
    EXPECT_EQ(Balance(ECurrencyType::Apple), 2);
    EXPECT_TRUE(Ashgrove::UserData::Onboarding_Accepted);
    // The flag in memory and the saved record are checked separately, since a choice that was only
    // set in memory would be lost at the next launch. The record holds the text "true".
    EXPECT_EQ(SavedRecordValue(Ashgrove::UserData::EVENT_ONBOARDING_ACCEPTED), "true");
}

TEST_F(OnboardingPopupTest, CloseFliesIntoTheSnackButtonAndShrinksToNothing) {
    // The links are installed first because the close info is passed through LobbyLinks below.
    Ashgrove::SeasonEvent::SeasonEventLinks::Install();
    // Starts as true so that the false seen after the press must come from the close button.
    Ashgrove::UserData::Onboarding_Accepted = true;
    engine::Ref<SnackEventOnboardingPopup> popup(Create());
    ASSERT_TRUE(popup);
    const engine::Vector2 buttonSize = snackButton->sizeDelta();
    LobbyLinks::SetSnackOnboardingCloseInfo(popup->gameObject(), snackButton, [&] {
        ++closed;
        endScale = popup->transform()->localScale();
        endPos = popup->transform()->position();
    });
    // The marker is stretched over the button; the button keeps its own layout.
    ASSERT_NE(popup->TargetTF(), nullptr);
    EXPECT_EQ(popup->TargetTF()->parent(), snackButton);
    EXPECT_EQ(snackButton->sizeDelta(), buttonSize);
    // One more frame passes before the marker's position is read as the end point of the flight.
    Frame();
    const engine::Vector3 target = popup->TargetTF()->position();

    popup->OnButtonEvent(popup->BTN_Close.get());
    popup->OnButtonEvent(popup->BTN_Close.get());  // pressed again during the flight: nothing more
    // The choice is cleared by the press itself, while the popup is still to fly.
    EXPECT_FALSE(Ashgrove::UserData::Onboarding_Accepted);
    // Halfway through a flight of about one second: the scale has gone from 1 to about 0.5, the
    // background is already fully transparent and the callback has not run.
    Seconds(0.5);
    ASSERT_TRUE(popup);
    EXPECT_EQ(closed, 0);
    EXPECT_NEAR(popup->transform()->localScale().x, 0.5f, 0.05f);
    EXPECT_EQ(popup->_bg->color().a, 0.0f);
    // 1.1 s in total, just past the end. The count of 1 also shows that the second press did not
    // start a second flight.
    Seconds(0.6);
    EXPECT_FALSE(popup);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(endScale, engine::Vector3(0, 0, 0));
    // The last step may land a little past the end point (t is not limited there).
    EXPECT_NEAR(endPos.x, target.x, 20.0f);
    EXPECT_NEAR(endPos.y, target.y, 20.0f);
}

// Takes pictures of the card at rest and halfway through its flight. It passes when both images
// can be decoded and no error was logged; how they look is left to the eye.
TEST_F(OnboardingPopupTest, ShowcaseOfTheCardAndItsFlight) {
    bar->AddComponent<engine::Image>()->SetColor(engine::Color(0.17f, 0.23f, 0.33f, 1));
    snackButton->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(1, 0.5f, 0.7f, 1));
    SnackEventOnboardingPopup* popup = Create();
    ASSERT_NE(popup, nullptr);
    popup->SetCloseInfo(snackButton, nullptr);
    Shot("snack_onboarding", "seconds 0.5\n");
    // Pressed between the two shots, so the 0.5 s in the second script advance the flight itself.
    popup->OnButtonEvent(popup->BTN_Close.get());
    Shot("snack_onboarding_flight", "seconds 0.5\n");
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

// A null target is reported when the close info is set, not when the button is pressed. The press
// then starts no flight, so the popup stays and the callback is not called.
TEST_F(OnboardingPopupTest, WithoutATargetCloseDoesNothing) {
    engine::Ref<SnackEventOnboardingPopup> popup(Create());
    ASSERT_TRUE(popup);
    popup->SetCloseInfo(nullptr, [&] { ++closed; });
    EXPECT_TRUE(Logged("SnackEventOnboardingPopup.Init 닫기 연출에 목표 Transform이 null입니다."));
    popup->OnButtonEvent(popup->BTN_Close.get());
    // Longer than the whole flight, so a close that had started would have finished by now.
    Seconds(1.5);
    EXPECT_TRUE(popup);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(popup->IsClosing());
}

}  // namespace
