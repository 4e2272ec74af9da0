#pragma once
// The skin-shop popup: one scrolling page of tiles per grade category (Common, Rare, Epic) under
// three tabs, a back button and a button that pays gems for a rewarded video. Built once per
// run by SkinShopManager, hidden, and kept across scene loads.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/PopupHelper.h"
#include "screens/Skin/SkinItemView.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::Skin::UI {

class SkinShopView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_CategoryCommon;
    engine::Ref<engine::Button> BTN_CategoryRare;
    engine::Ref<engine::Button> BTN_CategoryEpic;
    engine::Ref<engine::Button> BTN_Back;
    engine::Ref<engine::Button> BTN_RVJam;
    engine::Ref<engine::TMP_Text> TMP_Common;
    engine::Ref<engine::TMP_Text> TMP_Rare;
    engine::Ref<engine::TMP_Text> TMP_Epic;

    void Reflect(engine::FieldVisitor& v) override;
};

class SkinShopView : public SkinShopView_Base {
public:
    using EquipAction = std::function<void(int skinId)>;
    using Callback = std::function<void()>;

    static constexpr const char* PATH_SKINITEMVIEW = "Prefab/Skin/SkinItemView";
    static constexpr int kCategoryCount = 3;  // Common, Rare, Epic

    engine::Ref<engine::ScrollRect> _scrollRect;
    // One content rectangle per category: [0] Common, [1] Rare, [2] Epic.
    std::vector<engine::Ref<engine::RectTransform>> _scrollContentsList;
    engine::Color _categoryCommonFontColor = engine::Color::white();
    engine::Color _categoryRareFontColor = engine::Color::white();
    engine::Color _categoryEpicFontColor = engine::Color::white();
    std::shared_ptr<engine::Sprite> _categoryCommonSprite;
    std::shared_ptr<engine::Sprite> _categoryRareSprite;
    std::shared_ptr<engine::Sprite> _categoryEpicSprite;
    std::shared_ptr<engine::Sprite> _categoryDeactiveSprite;

    // Made at start and never raised; popups are reported through PopupHelper.
    static inline ActivePopupEvent OnActivePopup;

    // Once: a tile per "SkinShop" row under its category's page, then listens for unlocks.
    void Init(EquipAction onEquipSkin, int equipSkinId);
    void Show(Callback onHide);
    void Hide();
    // The skin's tile drops its lock for good (stored also when the skin has no tile yet).
    void Unlock(int skinId);
    // The equipped mark on exactly that skin's tile.
    void Equip(int skinId);
    void Refresh(int skinId, bool equip);
    // Shows page idx (0 Common, 1 Rare, 2 Epic) in the scroll view and hides the others.
    void OpenContents(int idx);
    void OnButtonEvent(engine::Button* button) override;

    // Tiles are stored by row id; the lookups by skin id go through each tile's own skin id, so a
    // row whose id differs from its skin id is still found.
    SkinItemView* TileOf(int skinId) const;
    const std::map<int, engine::Ref<SkinItemView>>& Tiles() const { return _skinItemViewDict; }
    bool IsInit() const { return _isInit; }
    // The page on show, -1 when none is.
    int OpenedContents() const;

    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void SelectTab(int idx);
    void WatchForGems();

    std::map<int, engine::Ref<SkinItemView>> _skinItemViewDict;
    Callback _onHide;
    bool _isInit = false;
    bool _listening = false;
    engine::EventToken _unlockToken = 0;
};

}  // namespace Ashgrove::Skin::UI
