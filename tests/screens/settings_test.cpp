// The settings popup opened from the top bar: its sound and haptic switches and what they store,
// opening and closing, reopening in the same scene, and the nickname field.
#include <gtest/gtest.h>

#include "appcore/UserData.h"
#include "engine/core/Object.h"
#include "gameplay/Helper.h"
#include "gameplay/SoundManager.h"
#include "screens/Settings/AnimatorPoses.h"
#include "screens/Settings/GameSettingsView.h"
#include "screens/UI/TopView.h"
#include "tests/screens/SettingsFixture.h"
#include "tests/screens/ShownText.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/ObjectUtil.h"

using Ashgrove::SoundManager;
using Ashgrove::UserData;
using Ashgrove::UI::GameSettingsView;
using Ashgrove::UI::ToggleOptionType;
using Ashgrove::UI::ToggleOptionView;
using Ashgrove::UI::ToggleSwitchPose;
using Ashgrove::UI::TopView;
using Korvane::Core::Audio::AudioManager;

namespace {

// Exercises the settings popup mostly as a player would: Open presses the top bar's button, Tap
// works the switches, and Seconds lets the animations finish. A choice is followed through the
// row, the audio sources or haptics, the UserData statics and the saved file, which Reload reads
// back. The inherited popups list records true for an opening and false for a closing, so its
// contents show both the order and the number of events. The popup belongs to its scene, while the
// choices outlive it in UserData.
class SettingsViewTest : public settings_test::SettingsTest {
protected:
    // The scene's sound sources, as a play scene holds them.
    SoundManager* MakeSound() {
        auto* sound = Korvane::Util::ObjectUtil::LoadAndInstantiate<SoundManager>("Ingame/SoundManager", nullptr);
        EXPECT_NE(sound, nullptr);
        Frame();
        return sound;
    }
    // The top bar's settings button pressed, as the player does, and the popup fully open.
    GameSettingsView* Open() {
        TopView* top = TopView::Instance();
        EXPECT_NE(top, nullptr);
        if (!top) return nullptr;
        // The bar is hidden while the popup is open, so it is shown again before its button is
        // tapped.
        top->Show();
        Frame();
        Tap(top->BTN_GameSetting);
        GameSettingsView* view = top->SettingView() ? top->SettingView()->GetComponent<GameSettingsView>() : nullptr;
        EXPECT_NE(view, nullptr);
        // Long enough for the opening to end. The view may still be null here, so callers assert
        // it first.
        Seconds(0.5);
        return view;
    }
    // Finds the row by its type, so the order of the list doesn't matter. A missing type is
    // reported as a failure and gives null.
    static ToggleOptionView* Toggle(GameSettingsView* view, ToggleOptionType type) {
        for (auto& t : view->_toggleList)
            if (t && t->OptionType() == type) return t.get();
        ADD_FAILURE() << "no toggle of type " << static_cast<int>(type);
        return nullptr;
    }
    // Shows the switch on: the animator's state and the posed dot agree with the row.
    static bool SwitchShowsOn(ToggleOptionView* t) {
        auto* pose = t->gameObject()->GetComponent<ToggleSwitchPose>();
        EXPECT_NE(pose, nullptr);
        // Between 0.01 and 0.99 both this check and the one for off are false, so a switch stuck
        // halfway passes neither.
        return pose && pose->OnAmount() > 0.99f;
    }
    static bool SwitchShowsOff(ToggleOptionView* t) {
        auto* pose = t->gameObject()->GetComponent<ToggleSwitchPose>();
        return pose && pose->OnAmount() < 0.01f;
    }
    // The stored record, read back from its file.
    static void Reload() {
        // Run before a check so that it looks at what was written to the file, not at what the
        // last tap left in memory.
        UserData::Init();
        ASSERT_TRUE(UserData::Load());
    }
};

// The stored flag is the reverse of the switch: on means IsMute is false. The log prints the mute
// value, so switching sound off logs True.
TEST_F(SettingsViewTest, SoundSwitchMutesBothSourcesAndSavesAtOnce) {
    SoundManager* sound = MakeSound();
    GameSettingsView* view = Open();
    ASSERT_NE(view, nullptr);
    ToggleOptionView* toggle = Toggle(view, ToggleOptionType::Sound);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(SwitchShowsOn(toggle));

    toolkit_test::LogCapture log;
    Tap(toggle->_btn);
    EXPECT_FALSE(toggle->IsOn());
    // Both sources are muted as soon as the tap is handled, while the drawn switch needs the half
    // second below to slide over.
    EXPECT_TRUE(sound->EffectSource()->mute);
    EXPECT_TRUE(sound->BackgroundSource()->mute);
    EXPECT_TRUE(UserData::IsMute);
    EXPECT_TRUE(AudioManager::IsMuteBGM());
    EXPECT_TRUE(AudioManager::IsMuteSFX());
    EXPECT_TRUE(log.Contains("SET SOUND (True)")) << testing::PrintToString(log.Texts());
    Seconds(0.5);
    EXPECT_TRUE(SwitchShowsOff(toggle));
    Reload();
    EXPECT_TRUE(UserData::IsMute);

    Tap(toggle->_btn);
    EXPECT_FALSE(sound->EffectSource()->mute);
    EXPECT_FALSE(sound->BackgroundSource()->mute);
    EXPECT_FALSE(AudioManager::IsMuteSFX());
    EXPECT_TRUE(log.Contains("SET SOUND (False)"));
    // Nothing runs between the tap and this reload except the log and state checks, so the save
    // has to happen with the tap itself.
    Reload();
    EXPECT_FALSE(UserData::IsMute);
}

TEST_F(SettingsViewTest, WithoutSceneSoundTheChoiceIsStillStored) {
    GameSettingsView* view = Open();
    ASSERT_NE(view, nullptr);
    // No sound manager was made in this test, so the handler must store the choice without having
    // any source to mute.
    Tap(Toggle(view, ToggleOptionType::Sound)->_btn);
    EXPECT_TRUE(UserData::IsMute);
    Reload();
    EXPECT_TRUE(UserData::IsMute);
}

TEST_F(SettingsViewTest, HapticSwitchStopsPulsesAndShowsOffWhenOpenedAgain) {
    SoundManager* sound = MakeSound();
    GameSettingsView* view = Open();
    ASSERT_NE(view, nullptr);
    ToggleOptionView* toggle = Toggle(view, ToggleOptionType::Haptic);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn());

    toolkit_test::LogCapture log;
    Tap(toggle->_btn);
    EXPECT_FALSE(UserData::IsHapticOn);
    EXPECT_TRUE(log.Contains("SET HAPTIC (False)")) << testing::PrintToString(log.Texts());
    // Cleared after the tap, so a pulse from the tap itself isn't counted. The button click and
    // the direct helper are then both tried and must add nothing.
    engine::Haptics::ClearJournal();
    sound->PlayButtonClick();
    Ashgrove::Helper::Haptic();
    EXPECT_TRUE(engine::Haptics::journal().empty());
    Reload();
    EXPECT_FALSE(UserData::IsHapticOn);

    Tap(view->_btnClose);
    Seconds(0.5);
    view = Open();
    ASSERT_NE(view, nullptr);
    toggle = Toggle(view, ToggleOptionType::Haptic);
    EXPECT_FALSE(toggle->IsOn());
    // The reopened popup has to pose its switch from the stored value, without a tap to move it
    // there.
    EXPECT_TRUE(SwitchShowsOff(toggle));
    EXPECT_TRUE(Toggle(view, ToggleOptionType::Sound)->IsOn());
}

// The popup object is reused, so opening it again must not add a second set of handlers. After
// three openings one tap still has to flip the row once and log one line; a doubled handler would
// show in the count.
TEST_F(SettingsViewTest, ReopenedPopupHandlesEveryPressOnce) {
    GameSettingsView* first = Open();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 2; ++i) {
        Tap(first->_btnClose);
        Seconds(0.5);
        EXPECT_EQ(Open(), first);  // the same popup in the same scene
    }
    EXPECT_EQ(popups, (std::vector<bool>{true, false, true, false, true}));

    ToggleOptionView* toggle = Toggle(first, ToggleOptionType::Sound);
    toolkit_test::LogCapture log;
    Tap(toggle->_btn);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(UserData::IsMute);
    int lines = 0;
    // Each matching line adds one, because the comparison converts to 1 or 0.
    for (const auto& l : log.Texts()) lines += l.find("SET SOUND") != std::string::npos;
    EXPECT_EQ(lines, 1);

    Tap(first->_btnClose);
    // The sixth entry is there right after the tap, so closing is reported when it starts and not
    // when the fade ends.
    EXPECT_EQ(popups.size(), 6u);
    EXPECT_FALSE(popups.back());
}

TEST_F(SettingsViewTest, TheBarLeavesWhileOpenAndComesBackWhenClosing) {
    GameSettingsView* view = Open();
    ASSERT_NE(view, nullptr);
    TopView* top = TopView::Instance();
    EXPECT_FALSE(top->gameObject()->activeSelf());
    // The canvas group decides whether the popup takes touches. It stops being interactable at the
    // start of the close, and by the end it must also let touches through, or the lobby beneath
    // would stay blocked.
    engine::CanvasGroup* group = view->_canvasGroup.get();
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_GT(group->alpha, 0.99f);

    Tap(view->_btnClose);
    EXPECT_TRUE(top->gameObject()->activeSelf());  // at the start of the close
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(view->IsClosing());
    Seconds(0.5);
    EXPECT_FALSE(view->IsClosing());
    EXPECT_LT(group->alpha, 0.01f);
    // A closed popup lets the lobby be touched: the bar's own button opens it again.
    EXPECT_FALSE(group->blocksRaycasts);
    Tap(top->BTN_GameSetting);
    // Either state is accepted, because the opening may or may not have finished by the time the
    // tap returns.
    EXPECT_TRUE(view->IsOpening() || view->IsShown());
    EXPECT_FALSE(top->gameObject()->activeSelf());
}

TEST_F(SettingsViewTest, RepeatedShowAndHideAreIgnored) {
    // Loaded directly instead of through the top bar, so Init and the callback for hiding are
    // supplied by hand.
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<GameSettingsView>(TopView::PATH_SETTINGVIEW, nullptr);
    ASSERT_NE(view, nullptr);
    view->Init();
    int firstHides = 0, secondHides = 0;
    view->Show([&] { ++firstHides; });
    Frame();
    ASSERT_TRUE(view->IsOpening());
    // A Show during the opening is dropped together with its callback: secondHides stays 0 and no
    // second opening is recorded.
    view->Show([&] { ++secondHides; });  // while opening
    EXPECT_EQ(popups, std::vector<bool>{true});
    Seconds(0.5);
    EXPECT_FALSE(view->IsOpening());

    view->Hide();
    view->Hide();  // while closing
    Seconds(0.5);
    view->Hide();  // already closed
    EXPECT_EQ(firstHides, 1);
    EXPECT_EQ(secondHides, 0);
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));

    // A Hide while opening closes it; a Show while closing opens it again.
    view->Show([&] { ++secondHides; });
    Frame();
    view->Hide();
    // Checked straight after Hide, so the callback runs at the start of the close. The earlier
    // callback isn't called again.
    EXPECT_EQ(secondHides, 1);
    Frame();
    // Turns the close around partway. If the old close still ran to its end, it would leave the
    // group without raycasts, which the check after the wait would catch.
    view->Show({});
    EXPECT_FALSE(view->IsClosing());
    Seconds(0.5);
    EXPECT_TRUE(view->_canvasGroup->blocksRaycasts);
    EXPECT_EQ(popups, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(SettingsViewTest, NicknameEditsRenameThePlayerWithAToast) {
    UserData::SetPlayer_NickName("Ari");
    GameSettingsView* view = Open();
    ASSERT_NE(view, nullptr);
    Ashgrove::NickNameField* field = view->_nicknameField.get();
    ASSERT_NE(field, nullptr);
    engine::InputField* input = field->_inputField.get();
    EXPECT_EQ(input->text(), "Ari");
    EXPECT_EQ(field->TMP_Placeholder->text(), "Ari");

    std::vector<std::string> told;
    auto token = UserData::OnChangedNickNameEvent.Add([&](const std::string& n) { told.push_back(n); });
    // Each case gives the typed text, the name kept and the toast. The long one is cut to 12
    // characters: "<size=90>" takes 9 and "<co" the other 3. Tags are kept as plain text, and an
    // empty name is accepted too.
    struct Case {
        const char* typed;
        const char* nickname;
        const char* toast;
    } cases[] = {{"하늘", "하늘", "REGISTED [하늘]"},
                 {"", "", "REGISTED []"},
                 {"<b>Bob</b>", "<b>Bob</b>", "REGISTED [<b>Bob</b>]"},
                 // The field's cap of 12 still holds for a marked-up name.
                 {"<size=90><color=#ff0000>Bob</color></size>", "<size=90><co", "REGISTED [<size=90><co]"},
                 {"Nova", "Nova", "REGISTED [Nova]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Tap(input);
        EXPECT_TRUE(input->isFocused());
        // One character goes per press, so the loop runs until the field is empty. The key is
        // released with a frame after it, so the next pass counts as a new press.
        while (!input->text().empty()) {
            engine::Input::InjectKey("backspace", true);
            Frame();
            engine::Input::InjectKey("backspace", false);
            Frame();
        }
        engine::Input::InjectText(c.typed);
        Frame();
        // Return confirms the name and takes the focus away, which the next case needs before it
        // taps the field again.
        engine::Input::InjectKey("return", true);
        Frame();
        engine::Input::InjectKey("return", false);
        Frame();
        EXPECT_FALSE(input->isFocused());
        EXPECT_EQ(UserData::NickName, c.nickname);
        auto* toast = Korvane::Util::STM::SimpleToastMessage::View()->ItemView()->_tmpMessage.get();
        EXPECT_EQ(screens_test::ShownText(toast), c.toast);
        EXPECT_TRUE(screens_test::UnstyledFrom(toast, "REGISTED"));
        // The field draws what is typed in it as it is.
        EXPECT_EQ(screens_test::ShownText(input->textComponent.get()), c.nickname);
    }
    // One event per confirmed edit, in order, including the empty name.
    EXPECT_EQ(told, (std::vector<std::string>{"하늘", "", "<b>Bob</b>", "<size=90><co", "Nova"}));
    // The handler writes to a local vector, so it must be removed before the test returns.
    UserData::OnChangedNickNameEvent.Remove(token);
}

TEST_F(SettingsViewTest, EachPlaySceneGetsItsOwnPopup) {
    GameSettingsView* first = Open();
    ASSERT_NE(first, nullptr);
    // This handle turns false once the popup is destroyed; the raw pointer can't show that and
    // must not be used after the scene change.
    engine::Ref<GameSettingsView> old(first);
    Tap(Toggle(first, ToggleOptionType::Haptic)->_btn);
    Tap(first->_btnClose);
    Seconds(0.5);

    engine::SceneManager::LoadSceneNow(1);
    Frame();
    EXPECT_FALSE(old);  // ended with its scene
    // The new scene has no popup until the button is pressed, and Open then creates one.
    EXPECT_EQ(TopView::Instance()->SettingView(), nullptr);
    GameSettingsView* second = Open();
    ASSERT_NE(second, nullptr);
    // The haptic choice reached the new popup through UserData, since the old one is gone. Sound,
    // which wasn't touched, is still on.
    EXPECT_FALSE(Toggle(second, ToggleOptionType::Haptic)->IsOn());
    EXPECT_TRUE(Toggle(second, ToggleOptionType::Sound)->IsOn());
}

TEST_F(SettingsViewTest, ReleaseDropsEveryHandler) {
    GameSettingsView* view = Open();
    ASSERT_NE(view, nullptr);
    ToggleOptionView* toggle = Toggle(view, ToggleOptionType::Sound);
    view->Release();
    EXPECT_FALSE(view->IsOpening());
    EXPECT_TRUE(toggle->_btn->onClick.empty());
    EXPECT_TRUE(view->_btnClose->onClick.empty());
    // Called directly because the button no longer has a listener. The row changes its own state,
    // but the setting behind it must stay as it was.
    toggle->OnPressButton();  // no callback any more: only the row flips
    EXPECT_FALSE(UserData::IsMute);
}

}  // namespace
