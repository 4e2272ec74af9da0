#pragma once
// One tile of the skin shop: the skin's thumbnail and ability, its price (coins, gems, a number
// of rewarded videos, or apples of a season event), the lock of a skin not yet unlocked for
// buying, and the equipped mark. A tap equips an owned skin or buys one that is not owned.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appcore/Statics/Records.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::Skin::UI {

class SkinItemView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_Skin;
    engine::Ref<engine::Button> BTN_Lock;  // covers the tile while it is locked
    engine::Ref<engine::GameObject> GO_PricePanel;
    engine::Ref<engine::GameObject> GO_check_line;  // the equipped mark
    engine::Ref<engine::GameObject> GO_ShadowCountPanel;
    engine::Ref<engine::Image> IMG_thumbnail;
    engine::Ref<engine::Image> IMG_PriceIcon;
    engine::Ref<engine::TMP_Text> TMP_Price;
    engine::Ref<engine::TMP_Text> TMP_ShadowCount;
    engine::Ref<engine::TMP_Text> TMP_Skill;

    void Reflect(engine::FieldVisitor& v) override;
};

class SkinItemView : public SkinItemView_Base {
public:
    using EquipAction = std::function<void(int skinId)>;
    using ESkinType = Korvane::Statics::ESkinType;
    using ShopRow = std::shared_ptr<Korvane::Statics::SkinShop>;

    static constexpr const char* RV_COUNT_KEY = "skin_rv_count";
    static constexpr const char* UNLOCK_KEY = "skin_ul";
    static constexpr engine::Vector2 kUnlockedSkillPosition{0, 10};

    // Price pictures: [0] coin, [1] gem, [2] video, [3] apple.
    std::vector<std::shared_ptr<engine::Sprite>> _priceIconList;

    // False (with a log line) when the row names no usable skin: no id, no "SkinData" row, no
    // thumbnail or no skin asset. The shop drops such a tile.
    bool Init(ShopRow shopData, EquipAction onEquipSkin, bool isEquip);
    // Owned: unlocked and no price; the equipped mark exactly when isEquip.
    void Refresh(bool isEquip);
    // Lifts the lock for good (stored under the skin id + "skin_ul").
    void Unlock();
    void SaveUnlock();
    std::string GetRVCountKey() const { return std::to_string(_skinId) + RV_COUNT_KEY; }
    std::string GetUnlockKey() const { return std::to_string(_skinId) + UNLOCK_KEY; }
    // The silhouette tile's "N PLAYS" from the progress record as it is now.
    void RefreshShadowCount();
    void OnButtonEvent(engine::Button* button) override;

    int SkinId() const { return _skinId; }
    const ShopRow& ShopData() const { return _shopData; }
    ESkinType Type() const { return _type; }
    bool IsEquip() const { return _isEquip; }
    int RVWatchCount() const { return _rvWatchCount; }
    // The row's price; a negative one in the sheet counts as free rather than as a payout.
    int Price() const;

    void Reflect(engine::FieldVisitor& v) override;

private:
    void SetPrice();
    void Buy();
    void WatchForSkin();
    void ShowEventToast() const;

    ShopRow _shopData;
    int _skinId = 0;
    ESkinType _type = ESkinType::Unknown;
    bool _isEquip = false;
    EquipAction _onEquipSkin;
    int _rvWatchCount = 0;
};

}  // namespace Ashgrove::Skin::UI
