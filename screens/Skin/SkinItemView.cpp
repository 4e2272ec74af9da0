/*
 * Shows one skin as a shop tile and handles its presses. Init must succeed first: it keeps the
 * shop row, draws the price, lock and ability, and stores the equip action; Refresh later redraws
 * ownership and equip state. Ownership comes from SkinShopManager, while the unlock flag and the
 * count of watched videos live in PlayerPrefs. A press can end in a toast, in the equip action, or
 * in Buy, which takes currency or shows a rewarded video before calling that same action.
 */
#include "screens/Skin/SkinItemView.h"

#include <algorithm>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/User.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "appcore/EGameMode.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/SoundManager.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinShopManager.h"
#include "toolkit/Util/STM/SimpleToastMessage.h"

namespace Ashgrove::Skin::UI {

ENGINE_REGISTER_COMPONENT(SkinItemView, "Ashgrove::Skin::UI::SkinItemView");

namespace {

using Korvane::Statics::CurrencyType;
using Korvane::Statics::ESkinUnlockType;
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::EnumValueName;

// Both overloads accept null, so a reference left empty in the template is skipped.
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// An absent component counts as inactive, so a tile without a lock button is not treated as
// locked.
bool IsActive(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
void SetText(engine::TMP_Text* t, const std::string& text) {
    if (t) t->SetText(text);
}
void Toast(const std::string& message) { Korvane::Util::STM::SimpleToastMessage::Show(message, nullptr); }
// Skins of these types stay locked until owned, whatever unlock type their shop row has.
bool IsEventType(Korvane::Statics::ESkinType type) {
    return type == Korvane::Statics::ESkinType::Christmas || type == Korvane::Statics::ESkinType::Snack;
}

}  // namespace

void SkinItemView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_Skin", BTN_Skin);
    v.Field("BTN_Lock", BTN_Lock);
    v.Field("GO_PricePanel", GO_PricePanel);
    v.Field("GO_check_line", GO_check_line);
    v.Field("GO_ShadowCountPanel", GO_ShadowCountPanel);
    v.Field("IMG_thumbnail", IMG_thumbnail);
    v.Field("IMG_PriceIcon", IMG_PriceIcon);
    v.Field("TMP_Price", TMP_Price);
    v.Field("TMP_ShadowCount", TMP_ShadowCount);
    v.Field("TMP_Skill", TMP_Skill);
}

void SkinItemView::Reflect(engine::FieldVisitor& v) {
    SkinItemView_Base::Reflect(v);
    v.Field("_priceIconList", _priceIconList);
}

// Clamped so that a purchase can never add currency: a row holding -5 costs 0, as does a tile
// without a row.
int SkinItemView::Price() const { return _shopData ? std::max(0, _shopData->price_value) : 0; }

// Returns false at the first thing missing. The id and the shop row may already be set by then,
// but the equip action is not yet stored, so a tile that failed here should not be used.
bool SkinItemView::Init(ShopRow shopData, EquipAction onEquipSkin, bool isEquip) {
    if (!shopData) return false;
    const int id = shopData->skin_id;
    if (id <= 0) {
        engine::Debug::Log(engine::Format("[SkinItemView - Init] - SkinID : {0}, 잘못된 스킨 ID 값으로 초기화를 시도했습니다", id));
        return false;
    }
    _skinId = id;
    _shopData = std::move(shopData);

    const auto row = Korvane::Statics::DataBase::Get<Korvane::Statics::SkinData>(id);
    if (!row) {
        engine::Debug::LogError(engine::Format("[SkinItemView - Init] - SkinID : {0} 에 따른 SkinData가 존재하지 않습니다.", id));
        return false;
    }
    auto thumbnail = engine::Resources::Load<engine::Sprite>(row->thumbnail_path);
    if (!thumbnail) {
        engine::Debug::LogError(engine::Format("[SkinItemView - Init] - SkinID : {0} 에 따른 썸네일이 존재하지 않습니다.", id));
        return false;
    }
    if (IMG_thumbnail) IMG_thumbnail->SetSprite(thumbnail);
    const auto skin = SkinManager::GetSkinItem(id);
    if (!skin) {
        engine::Debug::LogError(engine::Format("SkinItemView {0}에 대한 스킨 아이템이 없습니다.", id));
        return false;
    }

    if (skin->AbilityValue() > 0) {
        std::string name = EnumValueName(skin->AbilityType());
        // Makes the enum name readable: a name such as "EXTRA_TIME" with value 5 is shown as
        // "EXTRA TIME +5".
        std::replace(name.begin(), name.end(), '_', ' ');
        SetActive(TMP_Skill.get(), true);
        SetText(TMP_Skill.get(), engine::Format("{0} +{1}", name, skin->AbilityValue()));
    } else {
        SetActive(TMP_Skill.get(), false);
    }

    const bool owned = SkinShopManager::HasSkin(id);
    if (owned) {
        SetActive(GO_PricePanel.get(), false);
        Unlock();
    } else {
        // Unlocked is not owned: the saved flag lets a shadow skin be bought on later builds
        // without showing its play count again.
        const bool unlocked = engine::PlayerPrefs::GetInt(GetUnlockKey(), 0) == 1;
        SetPrice();
        switch (_shopData->ESkinUnlockType()) {
            case ESkinUnlockType::Shadow_unlock:
                if (unlocked) {
                    Unlock();
                } else {
                    SetActive(BTN_Lock.get(), true);
                    SetActive(GO_ShadowCountPanel.get(), true);
                    SetActive(GO_check_line.get(), false);
                    RefreshShadowCount();
                }
                break;
            case ESkinUnlockType::Always_unlock: Unlock(); break;
            default: break;  // event skins are handled by their type below
        }
    }

    _type = skin->Type();
    // Placed after the switch so that, for event skins, it has the last word on the lock and the
    // count panel.
    if (IsEventType(_type)) {
        SetText(TMP_ShadowCount.get(), "EVENT");
        SetActive(GO_ShadowCountPanel.get(), !owned);
        SetActive(BTN_Lock.get(), !owned);
        SetActive(GO_PricePanel.get(), false);
    }

    _onEquipSkin = std::move(onEquipSkin);
    _isEquip = isEquip;
    Refresh(isEquip);
    return true;
}

void SkinItemView::SetPrice() {
    const int price = Price();
    // The list order is coin, gem, video, apple. A list that is too short gives a null sprite
    // instead of a read past its end.
    auto icon = [this](size_t i) { return i < _priceIconList.size() ? _priceIconList[i] : nullptr; };
    switch (_shopData ? _shopData->EPriceType() : CurrencyType::Unknown) {
        case CurrencyType::Coin:
            if (IMG_PriceIcon) IMG_PriceIcon->SetSprite(icon(0));
            SetText(TMP_Price.get(), std::to_string(price));
            break;
        case CurrencyType::Jem:
            if (IMG_PriceIcon) IMG_PriceIcon->SetSprite(icon(1));
            SetText(TMP_Price.get(), std::to_string(price));
            break;
        case CurrencyType::RV:
            // WatchForSkin relies on this loaded count. A negative stored value is taken as 0.
            _rvWatchCount = std::max(0, engine::PlayerPrefs::GetInt(GetRVCountKey(), 0));
            if (IMG_PriceIcon) IMG_PriceIcon->SetSprite(icon(2));
            // Capped for display alone: 5 videos watched at a price of 3 shows "3/3", while
            // _rvWatchCount stays 5.
            SetText(TMP_Price.get(), engine::Format("{0}/{1}", std::min(_rvWatchCount, price), price));
            break;
        case CurrencyType::Apple:
            SetActive(IMG_PriceIcon.get(), false);
            if (IMG_PriceIcon) IMG_PriceIcon->SetSprite(icon(3));
            SetText(TMP_Price.get(), "");
            break;
        default: break;
    }
}

void SkinItemView::RefreshShadowCount() {
    // Event skins are left out because they show "EVENT" in this same label.
    if (!_shopData || _shopData->ESkinUnlockType() != ESkinUnlockType::Shadow_unlock || IsEventType(_type)) return;
    const auto row = Korvane::Statics::ShadowReward::SelectSkinID(_skinId);
    if (!row) return;
    // The skin named by UserData::ShadowID takes its number from the player's data; another skin
    // takes it from its reward row.
    const int plays = UserData::ShadowID == _skinId ? UserData::ShadowPlayCount : row->play_count;
    SetText(TMP_ShadowCount.get(), engine::Format("{0} PLAYS", plays));
}

void SkinItemView::Refresh(bool isEquip) {
    _isEquip = isEquip;
    const bool owned = SkinShopManager::HasSkin(_skinId);
    if (owned) Unlock();
    SetActive(GO_PricePanel.get(), !owned);
    // Has to follow Unlock, which hides the check line; the other way round an equipped skin would
    // lose its mark.
    SetActive(GO_check_line.get(), isEquip);
}

void SkinItemView::Unlock() {
    SetActive(BTN_Lock.get(), false);
    SetActive(GO_ShadowCountPanel.get(), false);
    SetActive(GO_check_line.get(), false);
    if (TMP_Skill) TMP_Skill->rectTransform()->SetAnchoredPosition(kUnlockedSkillPosition);
    SaveUnlock();
}

void SkinItemView::SaveUnlock() {
    // Tiles unlock themselves every time they are built; write only what is new.
    if (engine::PlayerPrefs::GetInt(GetUnlockKey(), 0) != 1) engine::PlayerPrefs::SetInt(GetUnlockKey(), 1);
}

void SkinItemView::ShowEventToast() const {
    if (_type == ESkinType::Snack)
        Toast("PLAY SNACK EVENT MODE");
    else if (_type == ESkinType::Christmas)
        Toast("PLAY CHRISTMAS EVENT MODE");
}

void SkinItemView::OnButtonEvent(engine::Button* button) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
    // Counted before the button is checked, so a press on another button, or a null one, counts
    // too.
    UserData::TotalSkinShopClickCount += 1;
    if (!button || (button != BTN_Lock.get() && button != BTN_Skin.get())) return;
    // Asked at each press instead of remembered, so pressing a skin gained since the last Refresh
    // equips it and does not charge again.
    const bool owned = SkinShopManager::HasSkin(_skinId);
    // The lock covers the tile; a press that still reaches the skin underneath buys nothing.
    if (button == BTN_Lock.get() || (!owned && IsActive(BTN_Lock.get()))) {
        if (IsEventType(_type))
            ShowEventToast();
        else
            Toast("PLAY TO UNLOCK");
        return;
    }
    if (owned) {
        if (_onEquipSkin) _onEquipSkin(_skinId);
        return;
    }
    Buy();
}

// Currency is taken before the equip action runs, and a shortage returns with nothing changed.
// Having exactly the price is enough: 100 coins at a price of 100 leaves 0. The action receives
// the skin id alone, as it does for an owned skin, so it is not told that a purchase took place.
void SkinItemView::Buy() {
    const int price = Price();
    switch (_shopData ? _shopData->EPriceType() : CurrencyType::Unknown) {
        case CurrencyType::Coin:
            if (Korvane::Core::User::Coin() < price) {
                Toast("NOT ENOUGH COINS");
                return;
            }
            Korvane::Core::User::SetCoin(Korvane::Core::User::Coin() - price);
            Korvane::Core::User::Save();
            if (_onEquipSkin) _onEquipSkin(_skinId);
            return;
        case CurrencyType::Jem:
            if (UserData::Jam < price) {
                Toast("NOT ENOUGH GEMS");
                return;
            }
            UserData::SetJamCoin(UserData::Jam - price);  // saves the progress record
            if (_onEquipSkin) _onEquipSkin(_skinId);
            return;
        case CurrencyType::RV: WatchForSkin(); return;
        // Apples are not spent from this tile; the press just names the event mode, and shows
        // nothing for a type outside the two events.
        case CurrencyType::Apple: ShowEventToast(); return;
        default: return;
    }
}

// Calls the equip action once enough videos are counted. A price of 0 passes the first check, so
// no video is shown.
void SkinItemView::WatchForSkin() {
    const int price = Price();
    // Videos watched while the price was higher count in full: the skin is paid for.
    if (_rvWatchCount >= price) {
        if (_onEquipSkin) _onEquipSkin(_skinId);
        return;
    }
    // The flag is shared by all tiles, so a press on any of them is ignored while a video is
    // pending.
    if (RVRewardManager::IsShowing) return;
    RVRewardManager::IsShowing = true;
    // The tile may be destroyed while the video plays, so it is reached through a handle. The
    // price is captured by value, and the answer is judged by the price at the time of the press.
    engine::Ref<SkinItemView> self(this);
    Korvane::Tidewell::Ads::AdsHelper::RewardedVideo::Show(
        Korvane::Tidewell::Ads::ERewardedPlacement::Skin_Reward, [self, price](bool earned) {
            if (earned) {
                if (SkinItemView* tile = self.get()) {
                    // At a price of 3 the first two earned videos are saved and shown as "1/3" and
                    // "2/3". For the third, 2 + 1 < 3 is false, so the equip action runs and the
                    // stored count stays at 2.
                    if (tile->_rvWatchCount + 1 < price) {
                        tile->_rvWatchCount += 1;
                        engine::PlayerPrefs::SetInt(tile->GetRVCountKey(), tile->_rvWatchCount);
                        SetText(tile->TMP_Price.get(), engine::Format("{0}/{1}", tile->_rvWatchCount, price));
                    } else if (tile->_onEquipSkin) {
                        tile->_onEquipSkin(tile->_skinId);
                    }
                }
                AnalyticsHelper::SendDesignEvent(EGameMode::Main, Korvane::Tidewell::Analytics::SubCategory::RVVC);
            }
            // Cleared whether or not the reward was earned and even if the tile is gone; left set,
            // it would block later videos.
            RVRewardManager::IsShowing = false;
        });
}

}  // namespace Ashgrove::Skin::UI
