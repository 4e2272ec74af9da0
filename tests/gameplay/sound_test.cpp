// The scene's sound manager: stored mute on both sources, one-shots, the button click's pulse.
#include <gtest/gtest.h>

#include "appcore/UserData.h"
#include "engine/audio/Haptics.h"
#include "gameplay/SoundManager.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace gameplay_test {
namespace {

// The settings are static members of UserData, so a value set by one test would carry over into
// the next; the fixture keeps a copy and writes it back. The journal is emptied on both sides, so
// a test counts only its own pulses.
class SoundTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        mute = UserData::IsMute;
        haptic = UserData::IsHapticOn;
        Haptics::ClearJournal();
    }
    void TearDown() override {
        UserData::IsMute = mute;
        UserData::IsHapticOn = haptic;
        Haptics::ClearJournal();
        GameplayFixture::TearDown();
    }
    bool mute = false, haptic = true;
};

TEST_F(SoundTest, BothSourcesTakeTheStoredMuteBeforeTheFirstFrame) {
    // Both values are tried because a source that ignored the setting and kept its default would
    // still pass one of the two rounds.
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        UserData::IsMute = stored;
        auto* sm = Make<SoundManager>("Ingame/SoundManager");
        ASSERT_NE(sm, nullptr);
        ASSERT_NE(sm->EffectSource(), nullptr);
        ASSERT_NE(sm->BackgroundSource(), nullptr);
        Frames(1);
        EXPECT_EQ(sm->EffectSource()->mute, stored);
        EXPECT_EQ(sm->BackgroundSource()->mute, stored);
        // The first manager must be gone before the next round makes another: a second live one
        // logs a complaint, and the empty-log check after the loop would fail.
        Object::DestroyImmediate(sm->gameObject());
    }
    EXPECT_TRUE(log->lines.empty()) << log->Texts().front();
}

TEST_F(SoundTest, OneShotsPlayOnTheEffectSourceAndTheClickPulses) {
    auto* sm = Make<SoundManager>("Ingame/SoundManager");
    Frames(1);
    EXPECT_FALSE(sm->EffectSource()->isPlaying());
    sm->PlayEatFeedClip();
    EXPECT_TRUE(sm->EffectSource()->isPlaying());
    EXPECT_FALSE(sm->BackgroundSource()->isPlaying());
    UserData::IsHapticOn = true;
    sm->PlayButtonClick();
    // Nothing clears the journal after SetUp, so one entry in all also means the feed clip added
    // none.
    EXPECT_EQ(Haptics::journal().size(), 1u);
}

TEST_F(SoundTest, WithoutAClickClipTheButtonDoesNothing) {
    auto* go = GameObject::Create("Bare");
    go->AddComponent<AudioSource>();
    auto* sm = go->AddComponent<SoundManager>();
    sm->PlayButtonClick();
    sm->PlayEatHeadClip();
    EXPECT_TRUE(Haptics::journal().empty());
    auto* second = GameObject::Create("Second")->AddComponent<SoundManager>();
    (void)second;
    EXPECT_TRUE(log->Contains("SoundManager를 2개 이상 생성하려고 합니다."));
    // The later manager does not take over; the first one stays the instance.
    EXPECT_EQ(SoundManager::Instance(), sm);
}

}  // namespace
}  // namespace gameplay_test
