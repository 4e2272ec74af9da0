// The animated currency counter: formats, icon counts, count-up, the class-wide registry and
// the fly-in effect's pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UI.h"
#include "tests/toolkit/ToolkitUiFixture.h"
#include "toolkit/UI/CurrencyHUDBase.h"
#include "toolkit/UI/CurrencyHUDBase_BigInt.h"

using namespace engine;
using Korvane::UI::BigIntCurrencyTraits;
using Korvane::UI::CurrencyEffector;
using Korvane::UI::CurrencyHUDBase;
using Korvane::UI::CurrencyParticle;
using Korvane::UI::IntCurrencyTraits;
using toolkit_test::ToolkitUiTest;

namespace {

int g_coins = 0;
Event<int> g_coinsChanged;

void SetCoins(int v) {
    g_coins = v;
    g_coinsChanged.Invoke(v);
}

struct CoinHUD : CurrencyHUDBase {
    int shown = -1;
    int maxShown = -1;
    int haptics = 0;
    using CurrencyHUDBase::ValueToString;

protected:
    void _OnDestroy() override {}
    void _Start() override {}
    void _OnAbsorbParticle() override {}
    void PlayHaptic() override { ++haptics; }
    void RegistEvent(ValueCallback cb) override { token_ = g_coinsChanged.Add(std::move(cb)); }
    void UnregistEvent() override { g_coinsChanged.Remove(token_); }
    void _ApplyValue_ForUI(int v) override {
        shown = v;
        maxShown = std::max(maxShown, v);
    }
    int GetCurrencyValue_FromUserData() override { return g_coins; }

private:
    EventToken token_ = 0;
};

class CurrencyHudTest : public ToolkitUiTest {
protected:
    void SetUp() override {
        ToolkitUiTest::SetUp();
        g_coins = 0;
        g_coinsChanged.Clear();
    }
    // A counter with a text label and no effector.
    static CoinHUD* MakeHud(const char* name = "CoinHUD") {
        auto* go = GameObject::CreateWith<RectTransform>(name);
        go->SetActive(false);
        auto* hud = go->AddComponent<CoinHUD>();
        hud->_valueTMP = GameObject::CreateWith<RectTransform>("TMP_Value", go->transform())->AddComponent<Text>();
        go->SetActive(true);
        return hud;
    }
};

TEST_F(CurrencyHudTest, FormatsAndIconCounts) {
    struct IconCase {
        int gain, icons;
    };
    // clamp(round(0.8 x gain), 1, 30), halves to even
    for (auto [gain, icons] : std::vector<IconCase>{{1, 1}, {2, 2}, {5, 4}, {10, 8}, {37, 30}, {1000, 30}, {0, 1}})
        EXPECT_EQ(std::clamp(IntCurrencyTraits::IconCount(gain, 0.8f), 1, 30), icons) << gain;
    using Big = BigIntCurrencyTraits::Value;
    EXPECT_EQ(BigIntCurrencyTraits::IconCount(Big(10), 0.8f), 8);
    EXPECT_EQ(BigIntCurrencyTraits::IconCount(Big("100000000000000000000"), 0.8f), 1000000);  // then bounded to 30
    // The counted part never passes the gain, whatever the progress.
    EXPECT_FLOAT_EQ(IntCurrencyTraits::Counted(10, 1.0f), 10);
    EXPECT_EQ(BigIntCurrencyTraits::Counted(Big(10), 1.0f), Big(10));
    EXPECT_EQ(BigIntCurrencyTraits::Counted(Big(12345), 0.5f), Big(6172));  // whole-number division

    struct TextCase {
        int value;
        const char* text;
    };
    CoinHUD* hud = MakeHud();
    for (auto [value, text] : std::vector<TextCase>{{0, "0"}, {7, "7"}, {1234567, "1234567"}, {-5, "-5"}})
        EXPECT_EQ(hud->ValueToString(value), text);
    EXPECT_EQ(BigIntCurrencyTraits::ToText(Big("123456789012345678901234567890")), "123456789012345678901234567890");
    // Shown: rounded to the nearest, halves to even, never below 0.
    struct Obtain {
        float Current;
    };
    EXPECT_EQ(IntCurrencyTraits::Shown(10, std::vector<Obtain>{{2.5f}}), 12);
    EXPECT_EQ(IntCurrencyTraits::Shown(10, std::vector<Obtain>{{3.5f}}), 14);
    EXPECT_EQ(IntCurrencyTraits::Shown(-3, std::vector<Obtain>{}), 0);
}

TEST_F(CurrencyHudTest, RiseCountsUpWithoutOvershootAndFallJumps) {
    g_coins = 100;
    CoinHUD* hud = MakeHud();
    EXPECT_EQ(hud->shown, 100);  // enabling shows the stored amount at once
    EXPECT_EQ(hud->_valueTMP->text(), "100");
    hud->maxShown = 0;

    SetCoins(110);  // a gain of 10 counts up over 0.25 s
    EXPECT_EQ(hud->shown, 100);
    ASSERT_EQ(hud->PendingObtains().size(), 1u);
    // 0.1 s frames: the third frame passes the end (0.3 s), which must still show 110, not 112.
    Frame(1, 0.1);
    EXPECT_EQ(hud->shown, 104);
    Frame(3, 0.1);
    EXPECT_EQ(hud->shown, 110);
    EXPECT_EQ(hud->maxShown, 110);
    EXPECT_TRUE(hud->PendingObtains().empty());
    EXPECT_EQ(hud->SettledValue(), 110);
    EXPECT_GT(hud->haptics, 0);

    // A fall while a gain is pending takes effect at once; the pending count-up still completes.
    SetCoins(200);
    Frame(1);
    SetCoins(150);
    EXPECT_EQ(hud->SettledValue(), 60);  // 110 + (150 - 200)
    Frame(8);
    EXPECT_EQ(hud->shown, 150);
    EXPECT_EQ(hud->_valueTMP->text(), "150");
    EXPECT_LE(hud->maxShown, 200);
}

TEST_F(CurrencyHudTest, TwoChangesInOneFrameBothReachEveryCounter) {
    g_coins = 100;
    CoinHUD* older = MakeHud("Older");
    CoinHUD* focused = MakeHud("Focused");
    EXPECT_EQ(CurrencyHUDBase::GetFocusedHUD(std::type_index(typeid(CoinHUD))), focused);

    SetCoins(150);  // both counters' listeners fire; only the first call refreshes
    SetCoins(180);  // the same frame: must not be dropped
    EXPECT_EQ(older->shown, 180);                  // jumps
    EXPECT_EQ(focused->PendingObtains().size(), 2u);  // two bursts
    Frame(8);
    EXPECT_EQ(focused->shown, 180);
    EXPECT_LE(focused->maxShown, 180);

    // A change back down in the same frame as a rise shows the last value too.
    SetCoins(300);
    SetCoins(120);
    Frame(8);
    EXPECT_EQ(older->shown, 120);
    EXPECT_EQ(focused->shown, 120);

    // Disabled counters leave the registry and jump when enabled again.
    focused->gameObject()->SetActive(false);
    EXPECT_EQ(CurrencyHUDBase::GetFocusedHUD(std::type_index(typeid(CoinHUD))), older);
    SetCoins(500);
    Frame();
    focused->gameObject()->SetActive(true);
    EXPECT_EQ(focused->shown, 500);
    EXPECT_TRUE(focused->PendingObtains().empty());
}

// ------------------------------------------------------------------ the fly-in effect

struct EffectRig {
    CurrencyEffector* fx = nullptr;
    RectTransform* spread = nullptr;
    RectTransform* absorb = nullptr;
};

EffectRig MakeEffect(int particleCount, int growStep, int growMax) {
    EffectRig rig;
    auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* go = GameObject::CreateWith<RectTransform>("Fx", canvas->transform());
    go->SetActive(false);
    rig.fx = go->AddComponent<CurrencyEffector>();
    auto* origin = GameObject::CreateWith<RectTransform>("Particle", go->transform());
    auto* particle = origin->AddComponent<CurrencyParticle>();
    particle->_rectTransform = static_cast<RectTransform*>(origin->transform());
    particle->_icon = origin->AddComponent<Image>();
    particle->_group = origin->AddComponent<CanvasGroup>();
    origin->SetActive(false);
    rig.spread = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Spread", go->transform())->transform());
    rig.absorb = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Absorb", go->transform())->transform());
    rig.absorb->SetAnchoredPosition({0, 600});
    rig.fx->_particleOrigin = particle;
    rig.fx->_particleCount = particleCount;
    rig.fx->_autoGenerateCount = growStep;
    rig.fx->_autoGenerateMaxCount = growMax;
    rig.fx->_spread_CenterPoint = rig.spread;
    rig.fx->_absorb_CenterPoint = rig.absorb;
    go->SetActive(true);
    return rig;
}

int UsedIcons(const CurrencyEffector* fx) {
    int n = 0;
    for (auto& p : fx->ParticleList()) n += p && p->IsUsed();
    return n;
}

TEST_F(CurrencyHudTest, BurstGrowsThePoolInBlocksAndParksEveryIcon) {
    EffectRig rig = MakeEffect(3, 2, 6);
    rig.fx->Init();
    EXPECT_EQ(rig.fx->ParticleList().size(), 3u);
    int arrivals = 0;
    rig.fx->OnAbsorbParticle().Add([&] { ++arrivals; });
    float minAbsorb = -1, maxAbsorb = -1;
    rig.fx->Play(0, [&](float a, float b) { minAbsorb = a; maxAbsorb = b; });  // nothing, no callback
    EXPECT_EQ(minAbsorb, -1);

    rig.fx->Play(5, [&](float a, float b) { minAbsorb = a; maxAbsorb = b; });
    EXPECT_EQ(rig.fx->ParticleList().size(), 5u);  // 3 + one block of 2
    EXPECT_EQ(UsedIcons(rig.fx), 5);
    rig.fx->Play(4, nullptr);  // one more block reaches the ceiling of 6: one icon only
    EXPECT_EQ(rig.fx->ParticleList().size(), 6u);
    EXPECT_EQ(UsedIcons(rig.fx), 6);
    Frame(30);  // spread at most 0.45 s, absorb at most 0.7 s
    EXPECT_GE(minAbsorb, 0.3f);
    EXPECT_LE(maxAbsorb, 0.7f + 1e-6f);
    EXPECT_EQ(arrivals, 6);
    EXPECT_EQ(UsedIcons(rig.fx), 0);

    // Every icon busy and the pool at its ceiling: the burst is empty and says so at once.
    rig.fx->Play(6, nullptr);
    rig.fx->Play(1, [&](float a, float b) { minAbsorb = a; maxAbsorb = b; });
    EXPECT_EQ(minAbsorb, 0);
    EXPECT_EQ(maxAbsorb, 0);
    rig.fx->HideAllParticle();
    EXPECT_EQ(UsedIcons(rig.fx), 0);
}

TEST_F(CurrencyHudTest, CounterWithEffectCountsUpAfterTheIconsArrive) {
    EffectRig rig = MakeEffect(40, 50, 300);
    auto* go = GameObject::CreateWith<RectTransform>("CoinHUD");
    go->SetActive(false);
    auto* hud = go->AddComponent<CoinHUD>();
    hud->_fx = rig.fx;
    go->SetActive(true);
    hud->maxShown = 0;

    SetCoins(1000);
    EXPECT_EQ(UsedIcons(rig.fx), 30);
    int frames = 0;
    while (hud->shown == 0 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames * kDt, 0.2 + 0.3);  // at least the shortest spread and absorb
    Frame(40);
    EXPECT_EQ(hud->shown, 1000);
    EXPECT_EQ(hud->maxShown, 1000);
    EXPECT_EQ(UsedIcons(rig.fx), 0);

    // A skip-refresh drops the pending gain and parks the icons.
    SetCoins(1500);
    hud->Refresh(1200, true);
    EXPECT_EQ(hud->shown, 1200);
    EXPECT_EQ(UsedIcons(rig.fx), 0);
    EXPECT_TRUE(hud->PendingObtains().empty());
}

}  // namespace
