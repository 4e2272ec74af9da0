/*
 * Fills the shop popup with tiles, switches its category tabs and passes ownership, unlock and
 * equip changes on to the tiles. Init builds the tiles for the usable rows of each category and
 * starts listening for unlocks; until it has run, TileOf finds nothing. Show and Hide are a pair
 * that announce the popup's state through PopupHelper, and Hide hands control back through the
 * callback that Show stored. Button presses come in through OnButtonEvent, which picks a tab,
 * closes the shop or starts the video for gems.
 */
#include "screens/Skin/SkinShopView.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Statics/Records.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "appcore/UserData.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "appcore/EGameMode.h"
#include "gameplay/IngameManager.h"
#include "gameplay/Player.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/SoundManager.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinShopManager.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::Skin::UI {

ENGINE_REGISTER_COMPONENT(SkinShopView, "Ashgrove::Skin::UI::SkinShopView");

namespace {

using Korvane::Statics::ESkinShopCategory;
using Korvane::Statics::SkinShop;
using Korvane::Tidewell::Analytics::AnalyticsHelper;

// The position here is also the index into _scrollContentsList and the arrays in SelectTab and
// OnButtonEvent, so the order must stay the same in all of them: Epic is 2 everywhere.
constexpr ESkinShopCategory kCategories[SkinShopView::kCategoryCount] = {
    ESkinShopCategory::Common, ESkinShopCategory::Rare, ESkinShopCategory::Epic};

// The lobby's snake wears what the shop left equipped.
void DressPlayer() {
    IngameManager* match = IngameManager::Instance();
    auto* player = match ? dynamic_cast<Player*>(match->Player()) : nullptr;
    if (!player) return;
    if (auto skin = SkinManager::GetCurSkinItem()) player->ChangeSkin(skin);
}

}  // namespace

void SkinShopView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_CategoryCommon", BTN_CategoryCommon);
    v.Field("BTN_CategoryRare", BTN_CategoryRare);
    v.Field("BTN_CategoryEpic", BTN_CategoryEpic);
    v.Field("BTN_Back", BTN_Back);
    v.Field("BTN_RVJam", BTN_RVJam);
    v.Field("TMP_Common", TMP_Common);
    v.Field("TMP_Rare", TMP_Rare);
    v.Field("TMP_Epic", TMP_Epic);
}

void SkinShopView::Reflect(engine::FieldVisitor& v) {
    SkinShopView_Base::Reflect(v);
    v.Field("_scrollRect", _scrollRect);
    v.Field("_scrollContentsList", _scrollContentsList);
    v.Field("_categoryCommonFontColor", _categoryCommonFontColor);
    v.Field("_categoryRareFontColor", _categoryRareFontColor);
    v.Field("_categoryEpicFontColor", _categoryEpicFontColor);
    v.Field("_categoryCommonSprite", _categoryCommonSprite);
    v.Field("_categoryRareSprite", _categoryRareSprite);
    v.Field("_categoryEpicSprite", _categoryEpicSprite);
    v.Field("_categoryDeactiveSprite", _categoryDeactiveSprite);
}

void SkinShopView::Init(EquipAction onEquipSkin, int equipSkinId) {
    // A second run would add the tiles again and lose the token of the first unlock listener.
    if (_isInit) return;
    _isInit = true;
    auto prefab = engine::Resources::Load<engine::Template>(PATH_SKINITEMVIEW);
    if (!prefab) engine::Debug::LogError(std::string("SkinShopView ") + PATH_SKINITEMVIEW + "에 프리팹이 없습니다.");
    // Without the prefab no tiles are built, but the unlock listener below is still added, so
    // unlocks are stored for later.
    for (int idx = 0; prefab && idx < kCategoryCount; ++idx) {
        const auto* rows = SkinShop::GetSkinShopDataList(kCategories[idx]);
        engine::RectTransform* content =
            idx < static_cast<int>(_scrollContentsList.size()) ? _scrollContentsList[idx].get() : nullptr;
        if (!rows || !content) continue;
        for (const auto& row : *rows) {
            if (!row) continue;
            auto* tile = Korvane::Util::ObjectUtil::Instantiate<SkinItemView>(prefab, content);
            if (!tile) continue;
            // A row that names no usable skin gets no tile rather than a blank one.
            if (!tile->Init(row, onEquipSkin, row->skin_id == equipSkinId)) {
                // Hidden first so that the tile does not show while its destruction is pending.
                tile->gameObject()->SetActive(false);
                engine::Object::Destroy(tile->gameObject());
                continue;
            }
            // Keyed by the shop row's id, which need not equal the skin's id; TileOf bridges the
            // two.
            _skinItemViewDict[row->id] = tile;
        }
    }
    engine::Ref<SkinShopView> self(this);
    // Captures a Ref instead of this, so a call after the view has gone finds null and does
    // nothing.
    _unlockToken = SkinManager::OnUnlockSkin().Add([self](int skinId) {
        if (SkinShopView* view = self.get()) view->Unlock(skinId);
    });
    _listening = true;
}

void SkinShopView::OnDestroy() {
    if (_listening) SkinManager::OnUnlockSkin().Remove(_unlockToken);
    _listening = false;
}

// First tries the skin id as a row id, then scans the tiles. The SkinId test guards the quick
// path: if row 203 sold skin 310, a search for 203 would find that row, reject it and go on to the
// scan. When several tiles show the same skin, the scan gives the first one it meets.
SkinItemView* SkinShopView::TileOf(int skinId) const {
    if (auto it = _skinItemViewDict.find(skinId); it != _skinItemViewDict.end())
        if (SkinItemView* tile = it->second.get(); tile && tile->SkinId() == skinId) return tile;
    for (const auto& [rowId, ref] : _skinItemViewDict)
        if (SkinItemView* tile = ref.get(); tile && tile->SkinId() == skinId) return tile;
    return nullptr;
}

void SkinShopView::Show(Callback onHide) {
    _onHide = std::move(onHide);
    // The silhouette in progress moves on between visits.
    for (const auto& [rowId, ref] : _skinItemViewDict)
        if (SkinItemView* tile = ref.get()) tile->RefreshShadowCount();
    gameObject()->SetActive(true);
    PopupHelper::Invoke(true);
    UserData::SkinShop_Visit_Count += 1;
    UserData::TotalSkinShopVisitCount += 1;
    AnalyticsHelper::SendCustomEventSkinShopEnter();
}

void SkinShopView::Hide() {
    gameObject()->SetActive(false);
    PopupHelper::Invoke(false);
    // The callback is taken out of _onHide before it runs, so it runs once and may itself call
    // Show with a new one.
    if (Callback onHide = std::exchange(_onHide, nullptr)) onHide();
    DressPlayer();
}

void SkinShopView::Unlock(int skinId) {
    if (SkinItemView* tile = TileOf(skinId)) {
        tile->Unlock();
        if (tile->IsEquip()) tile->Refresh(true);  // lifting a lock keeps the equipped mark
        return;
    }
    // No tile for it (yet): keep the unlock so that a tile built later shows the price.
    if (skinId > 0) engine::PlayerPrefs::SetInt(std::to_string(skinId) + SkinItemView::UNLOCK_KEY, 1);
}

void SkinShopView::Equip(int skinId) {
    // Visits every tile, so the old mark goes out in the same pass that sets the new one.
    for (const auto& [rowId, ref] : _skinItemViewDict)
        if (SkinItemView* tile = ref.get()) tile->Refresh(tile->SkinId() == skinId);
}

void SkinShopView::Refresh(int skinId, bool equip) {
    if (SkinItemView* tile = TileOf(skinId)) tile->Refresh(equip);
}

void SkinShopView::OpenContents(int idx) {
    const int count = static_cast<int>(_scrollContentsList.size());
    // Leaves before anything is hidden, so a bad index keeps the open list on screen.
    if (idx < 0 || idx >= count || !_scrollContentsList[idx]) return;
    for (int i = 0; i < count; ++i)
        if (engine::RectTransform* content = _scrollContentsList[i].get()) content->gameObject()->SetActive(i == idx);
    if (engine::ScrollRect* scroll = _scrollRect.get()) {
        scroll->content = _scrollContentsList[idx];
        // Otherwise the speed of the last swipe would carry on in the new list.
        scroll->StopMovement();
    }
}

int SkinShopView::OpenedContents() const {
    for (size_t i = 0; i < _scrollContentsList.size(); ++i)
        if (engine::RectTransform* content = _scrollContentsList[i].get(); content && content->gameObject()->activeSelf())
            return static_cast<int>(i);
    return -1;
}

// Only paints the tabs; OpenContents changes the list, so the two are called together. An index
// outside 0 to 2 shows all tabs as unselected.
void SkinShopView::SelectTab(int idx) {
    engine::Button* tabs[kCategoryCount] = {BTN_CategoryCommon.get(), BTN_CategoryRare.get(), BTN_CategoryEpic.get()};
    engine::TMP_Text* labels[kCategoryCount] = {TMP_Common.get(), TMP_Rare.get(), TMP_Epic.get()};
    const std::shared_ptr<engine::Sprite> selected[kCategoryCount] = {_categoryCommonSprite, _categoryRareSprite,
                                                                      _categoryEpicSprite};
    const engine::Color colours[kCategoryCount] = {_categoryCommonFontColor, _categoryRareFontColor,
                                                   _categoryEpicFontColor};
    for (int i = 0; i < kCategoryCount; ++i) {
        if (tabs[i])
            if (auto* image = tabs[i]->GetComponent<engine::Image>())
                image->SetSprite(i == idx ? selected[i] : _categoryDeactiveSprite);
        if (labels[i]) labels[i]->SetColor(i == idx ? colours[i] : engine::Color::white());
    }
}

void SkinShopView::WatchForGems() {
    // IsShowing keeps a second video from starting here while one is running; the answer clears it
    // whether or not the reward was earned.
    if (RVRewardManager::IsShowing) return;
    RVRewardManager::IsShowing = true;
    Korvane::Tidewell::Ads::AdsHelper::RewardedVideo::Show(
        Korvane::Tidewell::Ads::ERewardedPlacement::Skin_RewardCurrency, [](bool earned) {
            if (earned) {
                // A negative setting must not take gems for a watched video.
                const int gems = std::max(0, Korvane::Tidewell::Util::StringExtension::RemoteConfigToInt(
                                                 Korvane::Statics::RemoteConfig::S_RV_VALUE));
                // The sum is made in long long and capped, since an int could overflow: 2147483640
                // gems plus 100 gives 2147483647.
                UserData::SetJamCoin(static_cast<int>(std::min<long long>(INT_MAX, 0LL + UserData::Jam + gems)));
                AnalyticsHelper::SendDesignEvent(EGameMode::Main, Korvane::Tidewell::Analytics::SubCategory::RVVC);
            }
            RVRewardManager::IsShowing = false;
        });
}

void SkinShopView::OnButtonEvent(engine::Button* button) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
    UserData::TotalSkinShopClickCount += 1;
    // A null button would otherwise equal a tab reference that is empty and open that tab.
    if (!button) return;
    const engine::Button* tabs[kCategoryCount] = {BTN_CategoryCommon.get(), BTN_CategoryRare.get(),
                                                  BTN_CategoryEpic.get()};
    for (int i = 0; i < kCategoryCount; ++i)
        if (button == tabs[i]) {
            OpenContents(i);
            SelectTab(i);
            return;
        }
    if (button == BTN_Back.get())
        Hide();
    else if (button == BTN_RVJam.get())
        WatchForGems();
}

}  // namespace Ashgrove::Skin::UI
