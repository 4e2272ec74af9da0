/*
 * Sells one upgrade level per press, for coins when the balance covers the price and otherwise for
 * a rewarded video. TryUpgrade picks the way; both raise the count through RaiseCount and save the
 * progress record. Refresh redraws the button on enable, on a coin change and after a video.
 * Counts live in UserData and coins in User, so a coin purchase has to save both. _onInterval
 * blocks quick repeat presses on this button, and the shared RVRewardManager::IsShowing blocks a
 * second video.
 */
#include "screens/Upgrade/UpgradeButton.h"

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "appcore/EGameMode.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Helper.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/SoundManager.h"
#include "toolkit/Util/SimpleLoading.h"

namespace Ashgrove {

using Korvane::Core::User;
using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::ERewardedPlacement;

ENGINE_REGISTER_COMPONENT(UpgradeButton, "Ashgrove::UpgradeButton");

namespace {
// Reads as 0 until User is initialised, which is below the lowest price of 800, so a priced button
// then offers the video.
int CurrentCoin() { return User::IsInitialize() ? User::Coin() : 0; }
}  // namespace

int UpgradeButton::CountOf(EUpgradeType type) {
    switch (type) {
        case EUpgradeType::Level: return UserData::LevelUpgradeCount;
        case EUpgradeType::Speed: return UserData::SpeedUpgradeCount;
        case EUpgradeType::Item: return UserData::ItemUpgradeCount;
        default: return 0;
    }
}

void UpgradeButton::RaiseCount(EUpgradeType type) {
    switch (type) {
        case EUpgradeType::Level:
            ++UserData::LevelUpgradeCount;
            if (RVRewardManager::Hooks.TryAddBody) RVRewardManager::Hooks.TryAddBody(true, false);
            break;
        case EUpgradeType::Speed: ++UserData::SpeedUpgradeCount; break;
        case EUpgradeType::Item: ++UserData::ItemUpgradeCount; break;
        default: break;
    }
}

// The effect is optional: without a pool or a player head it is skipped and the upgrade still goes
// through.
void UpgradeButton::SpawnEffect(EUpgradeType type) {
    EffectPool* pool = EffectPool::Instance();
    if (!pool || !EffectPool::PlayerHeadSource) return;
    engine::Transform* head = EffectPool::PlayerHeadSource();
    if (!head) return;
    pool->SpawnUpgradeEffect(type, head->position() + engine::Vector3{0, 0.2f, 0});
}

bool UpgradeButton::IsAffordable(int coin) const {
    if (_type != EUpgradeType::Level && _type != EUpgradeType::Speed && _type != EUpgradeType::Item) return coin >= 0;
    return coin >= PriceOf(_type);
}

void UpgradeButton::Refresh(int coin) {
    if (_type == EUpgradeType::Level || _type == EUpgradeType::Speed || _type == EUpgradeType::Item) {
        const int count = CountOf(_type);
        if (auto* t = _nextInfoTMP.get()) t->SetText("Lv +" + std::to_string(count + 1));
        // With two levels bought the label reads "Lv +3" and the price is 800 * 2 + 800 = 2400.
        if (auto* t = _priceTMP.get()) t->SetText(Helper::GetStandardValue(UPGRADE_MULTIPLY_VALUE * count + UPGRADE_MULTIPLY_VALUE));
    }
    // One flag drives both looks, so the coin parts and the video parts are never shown together.
    const bool a = IsAffordable(coin);
    if (auto* b = _mainButton.get())
        if (auto* img = dynamic_cast<engine::Image*>(b->targetGraphic.get())) img->SetSprite(a ? _baseBG : _adBG);
    if (auto* i = _moneyIconImage.get()) i->SetEnabled(a);
    if (auto* t = _priceTMP.get()) t->SetEnabled(a);
    if (auto* t = _nextInfoTMP.get()) t->SetColor(a ? kAffordableInfoColor : engine::Color::white());
    if (auto* i = _adIconImage.get()) i->gameObject()->SetActive(!a);
    if (auto* t = _adFreeTMP.get()) t->gameObject()->SetActive(!a);
}

void UpgradeButton::TryUpgrade() {
    if (_onInterval) return;
    if (auto* sound = SoundManager::Instance()) sound->PlayButtonClick();
    // Locks before anything is bought; Co_Interval opens the button again after 0.1 s, or
    // OnDisable does so earlier.
    _onInterval = true;
    StartCoroutine(Co_Interval());

    if (IsAffordable(CurrentCoin())) {
        // The old count is kept because RaiseCount changes it before the coins are taken. With two
        // levels and 3000 coins the press costs 2400 and leaves 600; a price read after the raise
        // would be 3200.
        const int oldCount = CountOf(_type);
        SpawnEffect(_type);
        // This path has no Refresh of its own and leaves the redraw to the coin event, whose
        // handler reads the count, so the count must be raised before the balance changes.
        RaiseCount(_type);
        User::SetCoin(User::Coin() - (UPGRADE_MULTIPLY_VALUE * oldCount + UPGRADE_MULTIPLY_VALUE));
        User::Save();
        Finish();
        return;
    }

    if (RVRewardManager::IsShowing) return;
    RVRewardManager::IsShowing = true;
    Korvane::Util::SimpleLoading::ShowPartsOfScreen();
    const EUpgradeType type = _type;
    // The type's number is used directly as the placement's number, so the two enums must agree on
    // these three values.
    const auto placement = (type == EUpgradeType::Level || type == EUpgradeType::Speed || type == EUpgradeType::Item)
                               ? static_cast<ERewardedPlacement>(static_cast<int>(type))
                               : ERewardedPlacement::Unknown;
    engine::Ref<UpgradeButton> self(this);
    // The type is copied and the reward steps are static, so an earned level is granted even if
    // the button is gone when the video ends.
    AdsHelper::RewardedVideo::Show(placement, [self, type](bool earned) {
        Korvane::Util::SimpleLoading::HidePartsOfScreen();
        if (earned) {
            SpawnEffect(type);
            RaiseCount(type);
            Korvane::Tidewell::Analytics::AnalyticsHelper::SendDesignEvent(EGameMode::Main,
                                                                          Korvane::Tidewell::Analytics::SubCategory::RVVC);
        }
        // Cleared whether or not the reward was earned; left set, it would block every later video
        // upgrade.
        RVRewardManager::IsShowing = false;
        if (auto* button = self.get()) {
            // A video leaves the coins alone, so no coin event redraws the button and it must be
            // done here. Without a button, the branch below still saves the raised count.
            button->Refresh(CurrentCoin());
            button->Finish();
        } else if (UserData::Save()) {
            UserData::Load();
        }
    });
}

void UpgradeButton::Finish() {
    // Reading the record back is only safe after a save that worked: after a failed one it would
    // bring back the file's older counts and lose a level the player has just paid for.
    if (UserData::Save()) UserData::Load();
    else engine::Debug::LogWarning("[UpgradeButton] PlayerData was not saved; the upgrade stays in memory");

    engine::Button* b = _mainButton.get();
    if (!b) return;
    engine::Transform* t = b->transform();
    // A press can land while the last bounce is running. Stopping it and going back to scale 1
    // keeps the yoyo from starting, and ending, at a swollen size.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::one());
    engine::DOScale(t, 1.1f, 0.05f).SetEase(engine::Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
}

engine::Routine UpgradeButton::Co_Interval() {
    co_await engine::WaitForSeconds(UPGRADE_INTERVAL);
    _onInterval = false;
}

void UpgradeButton::OnEnable() {
    engine::Ref<UpgradeButton> self(this);
    _coinToken = User::OnChangedCoinEvent.Add([self](int coin) {
        if (auto* b = self.get()) b->Refresh(coin);
    });
    if (auto* b = _mainButton.get())
        _clickToken = b->onClick.Add([self] {
            if (auto* u = self.get()) u->TryUpgrade();
        });
    // Catches up with coin changes that happened while the button was disabled and not listening.
    Refresh(CurrentCoin());
}

void UpgradeButton::OnDisable() {
    User::OnChangedCoinEvent.Remove(_coinToken);
    _coinToken = 0;
    // Zero means no click listener was added, as when _mainButton was empty at OnEnable.
    if (auto* b = _mainButton.get(); b && _clickToken) b->onClick.Remove(_clickToken);
    _clickToken = 0;
    // The interval's routine stops with the object; do not leave the button locked.
    _onInterval = false;
}

void UpgradeButton::Reflect(engine::FieldVisitor& v) {
    v.Field("_type", _type);
    v.Field("_mainButton", _mainButton);
    v.Field("_priceTMP", _priceTMP);
    v.Field("_nextInfoTMP", _nextInfoTMP);
    v.Field("_moneyIconImage", _moneyIconImage);
    v.Field("_adIconImage", _adIconImage);
    v.Field("_adFreeTMP", _adFreeTMP);
    v.Field("_baseBG", _baseBG);
    v.Field("_adBG", _adBG);
}

}  // namespace Ashgrove
