// The in-match HUD, the fade, the countdown overlay and the revive popup from their shipped
// templates: texts, timing and outcomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Files.h"
#include "engine/ui/UI.h"
#include "screens/UI/InGameView_Main.h"
#include "tests/screens/ShownText.h"
#include "screens/UI/InGameView_SeasonEvent.h"
#include "screens/UI/ReviveView.h"
#include "tests/screens/HudFixture.h"
#include "tests/toolkit/LogCapture.h"

using namespace engine;
using Ashgrove::CountDownView;
using Ashgrove::ReviveAd;
using Ashgrove::ReviveView;
using Ashgrove::UI::FadeView;
using Ashgrove::UI::HudSnake;
using Ashgrove::UI::InGameSource;
using Ashgrove::UI::InGameView;
using Ashgrove::UI::InGameView_Main;
using Ashgrove::UI::InGameView_SeasonEvent;
using EAbilityType = Korvane::Statics::EAbilityType;

namespace {

using HudTest = hud_test::HudTest;

TEST_F(HudTest, EveryTemplateLoadsWithAllItsParts) {
    // Created before the first Load, because the last check wants the whole run of loads to have
    // logged nothing.
    toolkit_test::LogCapture log;
    auto* main = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->LIST_CLS_Rank.size(), 4u);
    for (auto& row : main->LIST_CLS_Rank) {
        EXPECT_TRUE(row.GO_Self && row.RTF_Self && row.IMG_BG && row.TMP_Info && row.TMP_Level);
    }
    for (auto* b : {&main->CLS_GoldBuff, &main->CLS_SpeedBuff, &main->CLS_EXPBuff})
        EXPECT_TRUE(b->GO_Self && b->RTF_Self && b->TMP_Value);
    EXPECT_TRUE(main->GO_Joystick && main->GO_Buff && main->TMP_AliveCount && main->RTF_StretchRect &&
                main->RTF_TargetAnchor && main->RTF_Navigation && main->RTF_Arrow && main->RTF_Crown);
    EXPECT_TRUE(main->_bossRank && main->_leftTime && main->_bossLevel && main->_timeText && main->_timeAlertText &&
                main->_bossFightText && main->_welldoneText);
    EXPECT_NE(Load<InGameView_SeasonEvent>("UI/InGameView_SeasonEvent"), nullptr);

    auto* revive = Load<ReviveView>("UI/ReviveView");
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(revive->BTN_Revive_AD && revive->BTN_NoThanks && revive->IMG_ReviveFade && revive->IMG_Revive_Circle &&
                revive->TMP_CountDown);
    EXPECT_FALSE(revive->BTN_NoThanks->gameObject()->activeSelf());

    FadeView* fade = FadeView::Instance();
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(fade->IMG_Fade);
    EXPECT_FALSE(fade->IMG_Fade->raycastTarget);
    CountDownView* cd = CountDownView::Instance();
    ASSERT_NE(cd, nullptr);
    EXPECT_TRUE(cd->AMT_CountDown && cd->GO_CountDown && cd->IMG_Progress && cd->TMP_Second && cd->_aniTrigger);
    EXPECT_EQ(CountDownView::Instance(), cd);
    // The message operand is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.Texts().front();
}

TEST_F(HudTest, ClockTextRoundsHalvesToEven) {
    struct Case {
        float left;
        const char* text;
    } cases[] = {{80, "01:20"}, {4.6f, "00:05"}, {4.5f, "00:04"}, {5.5f, "00:06"}, {65.5f, "01:06"},
                 {59.49f, "00:59"}, {0.5f, "00:00"}, {-0.4f, "00:00"}, {-0.6f, ""}};
    for (const Case& c : cases) EXPECT_EQ(InGameView_Main::TimeText(c.left), c.text) << c.left;
}

// 4.6 shows 00:05 without the alert, 4.4 shows 00:04 with it. No frame runs between the calls, so
// the pulse begun at 4.4 is still there when the refresh at 3.0 arrives.
TEST_F(HudTest, AlertPulsesOnceFromFourSecondsAndNegativeTimeChangesNothing) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    Text* alert = hud->_timeAlertText.get();
    hud->RefreshGameTime(4.6f);
    EXPECT_EQ(hud->_timeText->text(), "00:05");
    EXPECT_FALSE(alert->gameObject()->activeSelf());
    EXPECT_FALSE(hud->IsTimerAlertRunning());

    hud->RefreshGameTime(4.4f);
    EXPECT_TRUE(alert->gameObject()->activeSelf());
    EXPECT_EQ(alert->text(), "00:04");
    EXPECT_TRUE(Tweens::IsTweening(alert->transform()));
    const Vector3 start = alert->transform()->localScale();
    hud->RefreshGameTime(3.0f);
    // Kill returns the number of tweens it stopped, so 1 means that the refresh at 3.0 added none.
    EXPECT_EQ(Tweens::Kill(alert->transform()), 1);  // one pulse, not one per call
    alert->transform()->SetLocalScale(start);

    // -0.6 rounds to -1, for which TimeText is empty; both labels keep the text from 3.0 instead
    // of going blank.
    hud->RefreshGameTime(-0.6f);
    EXPECT_EQ(hud->_timeText->text(), "00:03");
    EXPECT_EQ(alert->text(), "00:03");
}

TEST_F(HudTest, AMarkedUpNicknameIsShownAsTypedInTheRankRows) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    hud->Show();
    auto& rows = hud->LIST_CLS_Rank;
    for (const std::string& name : screens_test::MarkedUpNames()) {
        SCOPED_TRACE(name);
        const HudSnake me{name, 7, true};
        hud->RefreshRanking(me, {me, HudSnake{"Viper", 5, false}, HudSnake{"Coil", 4, false}});
        EXPECT_EQ(screens_test::ShownText(rows[0].TMP_Info.get()), "1st " + name);
        EXPECT_TRUE(screens_test::UnstyledFrom(rows[0].TMP_Info.get(), " "));
        hud->RefreshPlayerRank(me, 9);
        EXPECT_EQ(screens_test::ShownText(rows[3].TMP_Info.get()), "9th " + name);
        EXPECT_TRUE(screens_test::UnstyledFrom(rows[3].TMP_Info.get(), "9th"));
    }
}

// Rows 0 to 2 take the list in order. Row 3 shows the player from fourth place down only, since a
// better place already has a row above. The player's own entry is told apart by its background
// colour.
TEST_F(HudTest, RankRowsShowTopThreeAndThePlayerFromFourthOn) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    hud->Show();
    const HudSnake me{"Me", 7, true};
    hud->RefreshRanking(me, {HudSnake{"Viper", 12, false}, me, HudSnake{"Coil", 5, false}});
    auto& rows = hud->LIST_CLS_Rank;
    EXPECT_EQ(rows[0].TMP_Info->text(), "<color=#ffff00ff>1st</color> Viper");
    EXPECT_EQ(rows[1].TMP_Info->text(), "2nd Me");
    EXPECT_EQ(rows[2].TMP_Info->text(), "3rd Coil");
    EXPECT_EQ(rows[0].TMP_Level->text(), "12");
    EXPECT_EQ(rows[1].IMG_BG->color(), hud->_playerRankBGColor);
    EXPECT_EQ(rows[0].IMG_BG->color(), hud->_enemyRankBGColor);
    EXPECT_EQ(rows[2].IMG_BG->color(), hud->_enemyRankBGColor);

    struct Case {
        int rank;
        const char* info;  // null: row hidden
    } cases[] = {{1, nullptr}, {3, nullptr}, {4, "4th Me"}, {11, "11th Me"}, {21, "21th Me"},
                 {22, "22th Me"}, {23, "23th Me"}, {2, nullptr}};
    for (const Case& c : cases) {
        hud->RefreshPlayerRank(me, c.rank);
        EXPECT_EQ(rows[3].GO_Self->activeSelf(), c.info != nullptr) << c.rank;
        if (c.info) {
            EXPECT_EQ(rows[3].TMP_Info->text(), c.info);
            EXPECT_EQ(rows[3].TMP_Level->text(), "7");
        }
    }
    // With the rows switched off, a refresh must neither show row 3 nor write to it. The label
    // still holds rank 23, because the rank 2 case after it hid the row without touching the text,
    // so a 9 there would mean that the call got through.
    hud->SetActive_Rank(false);
    hud->RefreshPlayerRank(me, 9);
    for (auto& row : rows) EXPECT_FALSE(row.GO_Self->activeSelf());
    EXPECT_EQ(rows[3].TMP_Info->text(), "23th Me");
}

// The value is printed as a percentage with no cap at 100, so 130 gives +130%. A zero hides a
// badge that was already showing.
TEST_F(HudTest, BuffBadgesShowPositiveValuesOnly) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    hud->Show();
    EXPECT_FALSE(hud->CLS_SpeedBuff.GO_Self->activeSelf());
    hud->RefreshBuffValue(EAbilityType::Move_Speed, 25);
    hud->RefreshBuffValue(EAbilityType::Gold_Amount, 130);
    hud->RefreshBuffValue(EAbilityType::Start_Level, 9);  // no badge of its own
    EXPECT_TRUE(hud->CLS_SpeedBuff.GO_Self->activeSelf());
    EXPECT_EQ(hud->CLS_SpeedBuff.TMP_Value->text(), "+25%");
    EXPECT_EQ(hud->CLS_GoldBuff.TMP_Value->text(), "+130%");
    EXPECT_FALSE(hud->CLS_EXPBuff.GO_Self->activeSelf());
    hud->RefreshBuffValue(EAbilityType::Move_Speed, 0);
    EXPECT_FALSE(hud->CLS_SpeedBuff.GO_Self->activeSelf());
    hud->RefreshAliveSnakeCount(13);
    EXPECT_EQ(hud->TMP_AliveCount->text(), "ALIVE : 13");
}

// The screen is 900 by 1600 with its origin in the centre, so the edges lie at 450 and 800, and
// the margin a pulls the arrow in by 60. A crown more than the offset of 30 to one side goes to
// that side's edge, even when it is farther ahead than aside; one within 30 sideways goes to the
// top or bottom edge. The point 5000, 5000 parks the arrow off screen.
TEST_F(HudTest, CrownArrowSitsOnTheEdgeTowardTheCrown) {
    const float w = 900, h = 1600, a = 60, off = 30;
    const Vector3 head{100, 0, 100};
    // None of the expected points depends on prev; a result that kept an old coordinate would show
    // up as a 7.
    const Vector2 prev{7, 7};
    // In the side-edge cases the arrow moves 4 pixels for each unit that the crown is ahead of the
    // head: 100 units give 400, and 400 give 1600. At the top and bottom it moves 2.25 pixels per
    // unit sideways: 20 units give 45, both at 300 units ahead and at 200 behind.
    struct Case {
        Vector3 crown;
        int rank;
        Vector2 expected;
    } cases[] = {
        {{110, 0, 110}, 3, {5000, 5000}},          // within the offset
        {{400, 0, 400}, 1, {5000, 5000}},          // the player wears the crown
        {{0, 0, 100}, 2, {-450 + a, 0}},           // left edge, level with the head
        {{300, 0, 200}, 2, {450 - a, 400}},        // right edge, halfway up the band
        {{300, 0, 500}, 2, {450 - a, 1600}},       // beyond the band: not clamped
        {{120, 0, 400}, 2, {45, 800 - a}},         // straight ahead: top edge
        {{80, 0, -100}, 2, {-45, -800 + a}},       // behind: bottom edge
    };
    for (const Case& c : cases) {
        const Vector2 n = InGameView::NavigationPoint(c.crown, head, off, c.rank, w, h, a, prev);
        EXPECT_NEAR(n.x, c.expected.x, 1e-3f) << c.crown.x << "," << c.crown.z;
        EXPECT_NEAR(n.y, c.expected.y, 1e-3f) << c.crown.x << "," << c.crown.z;
    }
}

TEST_F(HudTest, CrownRoutineTurnsTheArrowAndResetsTheOffsetOnRestart) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    Vector3 crown{-300, 0, 0};
    int rank = 4;
    auto& src = InGameSource::Current();
    src.HasPlayer = [] { return true; };
    src.PlayerHeadPosition = [] { return Vector3::zero(); };
    src.PlayerRank = [&] { return rank; };
    src.CrownPosition = [&](Vector3& out) {
        out = crown;
        return true;
    };
    hud->Show();
    hud->StartNavigate();
    EXPECT_TRUE(hud->RTF_Navigation->gameObject()->activeSelf());
    const float half = hud->RTF_Arrow->rect().width / 2;
    EXPECT_NEAR(hud->RTF_Navigation->anchoredPosition().x, -450 + half, 1e-3f);
    // Pointing left: the arrow turns a quarter, the crown icon stays upright.
    EXPECT_NEAR(hud->RTF_Arrow->localEulerAngles().z, 90, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(hud->RTF_Crown->rotation(), Quaternion::identity()), 0, 1e-2f);

    // The offset starts at 30 and each call adds to it: 30 + 30 + 30 = 90. Stopping and starting
    // again brings it back to 30, so the widening does not carry over into the next run.
    hud->AddNavigationOffset(30);
    hud->AddNavigationOffset(30);
    EXPECT_FLOAT_EQ(hud->NavigationOffset(), 90);
    // The source captured rank by reference, so the running routine sees the new value on its next
    // frame.
    rank = 1;
    Frame();
    EXPECT_EQ(hud->RTF_Navigation->anchoredPosition(), Vector2(5000, 5000));

    hud->StopNavigate();
    EXPECT_FALSE(hud->IsNavigating());
    EXPECT_FALSE(hud->RTF_Navigation->gameObject()->activeSelf());
    hud->StartNavigate();
    EXPECT_FLOAT_EQ(hud->NavigationOffset(), 30);
}

// --- revive

struct ReviveRun {
    int revived = 0, refused = 0;
    // Holds the completion callback of the ad, so that the test decides when the ad ends and
    // whether the reward was earned.
    std::function<void(bool)> pendingAd;
};

// Each case takes the popup through one ending on a HUD of its own and must lead to exactly one of
// the two callbacks. The joystick is hidden while the popup is up and has to be back afterwards.
TEST_F(HudTest, ReviveOutcomes) {
    enum class Act { Earned, NotEarned, NoThanks, TimeOut };
    struct Case {
        const char* name;
        Act act;
        int revived, refused;
    } cases[] = {{"earned", Act::Earned, 1, 0},
                 {"not earned", Act::NotEarned, 0, 1},
                 {"no thanks", Act::NoThanks, 0, 1},
                 {"time out", Act::TimeOut, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
        ASSERT_NE(hud, nullptr);
        ReviveRun run;
        ReviveAd::Override = [&](std::function<void(bool)> done) { run.pendingAd = std::move(done); };
        hud->ShowReviveView([&] { ++run.revived; }, [&] { ++run.refused; });
        EXPECT_FALSE(hud->GO_Joystick->activeSelf());
        auto* popup = hud->GetComponentInChildren<ReviveView>();
        ASSERT_NE(popup, nullptr);
        // Ref tests false once the popup has been destroyed, which the raw pointer cannot tell.
        Ref<ReviveView> popupRef(popup);
        EXPECT_EQ(popup->TMP_CountDown->text(), "5");

        switch (c.act) {
            case Act::Earned:
            case Act::NotEarned:
                Seconds(1);
                popup->BTN_Revive_AD->Press();
                EXPECT_FALSE(popup->BTN_Revive_AD->gameObject()->activeSelf());
                EXPECT_TRUE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
                // One second has passed before the press, so these six would go well over the
                // 5-second limit if the timers still ran.
                Seconds(6);  // the timers are paused while the video plays
                EXPECT_EQ(run.refused + run.revived, 0);
                ASSERT_TRUE(run.pendingAd);
                run.pendingAd(c.act == Act::Earned);
                EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
                break;
            case Act::NoThanks:
                Seconds(2.5);
                ASSERT_TRUE(popup->BTN_NoThanks->gameObject()->activeSelf());
                popup->BTN_NoThanks->Press();
                break;
            case Act::TimeOut:
                // 4.9 and then 0.2 more seconds straddle the 5-second limit, so the refusal must
                // come neither early nor late.
                Seconds(4.9);
                EXPECT_EQ(run.refused, 0);
                Seconds(0.2);
                EXPECT_FALSE(popup->gameObject()->activeSelf());
                break;
        }
        Frame();
        EXPECT_EQ(run.revived, c.revived);
        EXPECT_EQ(run.refused, c.refused);
        EXPECT_TRUE(hud->GO_Joystick->activeSelf());
        if (c.act != Act::TimeOut) {
            EXPECT_FALSE(popupRef);
        }
        // Six seconds is longer than the popup's whole 5-second run, so a timer left over would
        // have time to add a second callback.
        Seconds(6);  // nothing more comes
        EXPECT_EQ(run.revived + run.refused, 1);
        Object::Destroy(hud->gameObject());
        Frame();
    }
}

// The button waits on unscaled time, the ring on scaled time. A frame is 0.0625 seconds, so 40
// frames make 2.5 unscaled seconds; at time scale 0.5 they are 1.25 seconds for the ring, which
// leaves 1 - 1.25 / 5 = 0.75 of it.
TEST_F(HudTest, NoThanksComesAfterTwoAndAHalfUnscaledSeconds) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    Time::SetTimeScale(0.5f);
    hud->ShowReviveView([] {}, [] {});
    auto* popup = hud->GetComponentInChildren<ReviveView>();
    ASSERT_NE(popup, nullptr);
    Frame(39);  // 2.4375 s unscaled
    EXPECT_FALSE(popup->BTN_NoThanks->gameObject()->activeSelf());
    Frame(1);
    EXPECT_TRUE(popup->BTN_NoThanks->gameObject()->activeSelf());
    // The ring runs on scaled time: 1.25 of its 5 s.
    EXPECT_NEAR(popup->IMG_Revive_Circle->fillAmount(), 0.75f, 0.02f);
}

// Without a popup there is no button to press, so the refusal has to come by itself, or the death
// would never be resolved and the joystick would stay hidden.
TEST_F(HudTest, MissingReviveTemplateEndsTheDeathAsARefusal) {
    namespace fs = std::filesystem;
    const fs::path empty = fs::temp_directory_path() / ("ashgrove-hud-empty-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    Paths::SetResourcePath(empty.string());
    Resources::UnloadAll();

    // The HUD is built by hand because its own template cannot come from the empty folder either.
    // The joystick is connected since the test checks that it is back at the end.
    auto* go = GameObject::CreateWith<RectTransform>("InGameView_Main");
    auto* hud = go->AddComponent<InGameView_Main>();
    hud->GO_Joystick = GameObject::CreateWith<RectTransform>("GO_Joystick", go->transform());
    toolkit_test::LogCapture log;
    int revived = 0, refused = 0;
    hud->ShowReviveView([&] { ++revived; }, [&] { ++refused; });
    EXPECT_TRUE(log.Contains("UI/ReviveView의 프리팹이 없습니다."));
    EXPECT_EQ(refused, 0);  // not inside the caller's death handling
    Frame();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(revived, 0);
    EXPECT_TRUE(hud->GO_Joystick->activeSelf());
    Frame(10);
    EXPECT_EQ(refused, 1);
    fs::remove_all(empty);
}

// --- end of match

TEST_F(HudTest, EndViewStartsOnceAfterItsDelay) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    toolkit_test::LogCapture log;
    hud->OnEnd();
    EXPECT_FALSE(hud->GO_Joystick->activeSelf());
    EXPECT_FALSE(hud->_leftTime->activeSelf());
    EXPECT_FALSE(hud->LIST_CLS_Rank[0].GO_Self->activeSelf());
    // The second call comes while the first is still waiting, and must not add a board of its own.
    // The two waits below, 1.9 and 0.2 seconds, lie on either side of the 2-second mark.
    hud->ShowEndView(2, true);
    hud->ShowEndView(2, true);
    Seconds(1.9);
    EXPECT_FALSE(log.Contains("UI/RankingView"));
    Seconds(0.2);
    // The ranking board ships now: it is created once under the HUD, with no error.
    EXPECT_FALSE(log.Contains("UI/RankingView의 프리팹이 없습니다."));
    int boards = 0;
    for (int i = 0; i < hud->transform()->childCount(); ++i)
        boards += hud->transform()->GetChild(i)->gameObject()->name() == "RankingView";
    EXPECT_EQ(boards, 1);
}

// By 1.5 seconds the callback has come, by 2.25 the fade is clear with the boss text showing, and
// by 3.75 the text has crossed from one of its own widths left of the anchor to one width right of
// it.
TEST_F(HudTest, TimeOverBlacksOutThenBossFightClears) {
    auto* hud = Load<InGameView_Main>("UI/InGameView_Main");
    ASSERT_NE(hud, nullptr);
    hud->Init();
    RectTransform* boss = hud->_bossFightText.get();
    EXPECT_FLOAT_EQ(boss->anchoredPosition().x, -boss->rect().width);
    int callbacks = 0;
    hud->ShowTimeOver([&] { ++callbacks; });
    EXPECT_TRUE(hud->_welldoneText->gameObject()->activeSelf());
    Image* fade = FadeView::Instance()->IMG_Fade.get();
    Seconds(0.75);  // the banner is in; the screen starts to darken
    EXPECT_EQ(callbacks, 0);
    Seconds(0.75);
    EXPECT_EQ(callbacks, 1);
    // Either state is accepted here: the boss text is already on, or the screen is still more than
    // half dark.
    EXPECT_TRUE(boss->gameObject()->activeSelf() || fade->color().a > 0.5f);
    Seconds(0.75);
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    EXPECT_NEAR(fade->color().a, 0, 1e-3f);
    Seconds(1.5);
    EXPECT_NEAR(boss->anchoredPosition().x, boss->rect().width, 1e-2f);
    EXPECT_EQ(callbacks, 1);
}

// --- fade

TEST_F(HudTest, FadeDirectionAndOverlappingFades) {
    Image* img = FadeView::Instance()->IMG_Fade.get();
    std::vector<std::string> done;
    FadeView::DoFade(1.0f, true, [&] { done.push_back("in"); });
    // DoFade sets the start value at once, before any frame has run: 0 when it darkens, 1 when it
    // clears.
    EXPECT_FLOAT_EQ(img->color().a, 0);
    Seconds(0.5);
    EXPECT_NEAR(img->color().a, 0.5f, 0.01f);  // linear
    Seconds(0.5);
    EXPECT_FLOAT_EQ(img->color().a, 1);
    EXPECT_EQ(done, std::vector<std::string>{"in"});

    FadeView::DoFade(1.0f, false, [&] { done.push_back("out"); });
    EXPECT_FLOAT_EQ(img->color().a, 1);
    Seconds(0.5);
    // At half time an in-expo curve has covered 2^-5, about 0.03, of the way, so the alpha is
    // still near 0.97.
    EXPECT_GT(img->color().a, 0.9f);  // in-expo: stays dark most of the way
    Seconds(0.5);
    EXPECT_NEAR(img->color().a, 0, 1e-3f);
    EXPECT_EQ(done, (std::vector<std::string>{"in", "out"}));

    // A second fade does not stop the first: each calls back at its own end.
    done.clear();
    FadeView::DoFade(0.5f, true, [&] { done.push_back("short"); });
    FadeView::DoFade(1.0f, false, [&] { done.push_back("long"); });
    Seconds(0.5);
    EXPECT_EQ(done, std::vector<std::string>{"short"});
    Seconds(0.5);
    EXPECT_EQ(done, (std::vector<std::string>{"short", "long"}));
}

// --- countdown overlay

TEST_F(HudTest, CountdownSecondsRoundUp) {
    // A second that has begun counts as whole: 4.2 shows 5 and 0.3 shows 1, so 0 is left for the
    // moment when no time remains.
    struct Case {
        float r;
        const char* text;
    } cases[] = {{5, "5"}, {4.2f, "5"}, {4.0f, "4"}, {0.3f, "1"}, {0.0f, "0"}};
    for (const Case& c : cases) EXPECT_EQ(CountDownView::SecondText(c.r), c.text) << c.r;
}

TEST_F(HudTest, AdCountdownRunsFiveSecondsOnceAndReleaseCutsItOff) {
    CountDownView* cd = CountDownView::Instance();
    ASSERT_NE(cd, nullptr);
    int shown = 0, other = 0;
    cd->ShowCountDown_AD([&] { ++shown; });
    EXPECT_TRUE(cd->GO_CountDown->activeSelf());
    EXPECT_EQ(cd->TMP_Second->text(), "5");
    Seconds(0.75);
    EXPECT_EQ(cd->TMP_Second->text(), "5");  // 4.25 left
    EXPECT_NEAR(cd->IMG_Progress->fillAmount(), 0.85f, 1e-4f);
    cd->ShowCountDown_AD([&] { ++other; });  // ignored while one runs
    // 0.75 + 4.1875 = 4.9375 seconds, one frame of 0.0625 short of the end. That last bit still
    // shows as 1, and the callback comes with the next frame.
    Seconds(4.1875);
    EXPECT_EQ(cd->TMP_Second->text(), "1");
    EXPECT_EQ(shown, 0);
    Frame();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(cd->GO_CountDown->activeSelf());
    EXPECT_FALSE(cd->IsAdCountDownRunning());

    cd->ShowCountDown_AD([&] { ++other; });
    Seconds(2);
    // Release drops the count together with its callback; the 5 seconds that follow would bring
    // the callback out if the overlay were merely hidden.
    cd->Release();
    EXPECT_FALSE(cd->GO_CountDown->activeSelf());
    Seconds(5);
    EXPECT_EQ(other, 0);
    cd->ShowCountDown_AD([&] { ++other; });
    EXPECT_EQ(cd->TMP_Second->text(), "5");
    Seconds(5.0625);
    // The same counter was given to three counts, so 1 means that neither the ignored one nor the
    // released one called back.
    EXPECT_EQ(other, 1);
}

TEST_F(HudTest, StartCountdownCountsDownAndCallsItsEndOnce) {
    CountDownView* cd = CountDownView::Instance();
    ASSERT_NE(cd, nullptr);
    int ended = 0;
    cd->ShowCountDown_Start([&] { ++ended; });
    GameObject* anim = cd->AMT_CountDown->gameObject();
    EXPECT_TRUE(anim->activeSelf());
    Frame();
    Text* number = anim->transform()->Find("Number")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(number->text(), "3");
    // With the first frame this makes 1.0625 seconds. The GO! check falls at 2.8125, and the end
    // has come by 3.5625, just inside the 3.6 seconds allowed for the second run.
    Seconds(1.0);
    EXPECT_EQ(number->text(), "2");
    Seconds(1.75);
    EXPECT_EQ(number->text(), "GO!");
    EXPECT_EQ(ended, 0);
    Seconds(0.75);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(anim->activeSelf());
    // Again from the start.
    cd->ShowCountDown_Start([&] { ended += 10; });
    Seconds(3.6);
    // 1 + 10: the second callback came once, and the first was not called again, which would have
    // given 12.
    EXPECT_EQ(ended, 11);
}

}  // namespace
