#pragma once
// Which skins the player owns (saved in "ag_ssm_sd"; 101 is always owned) and the skin shop
// popup. Ownership is loaded once per run by the first play scene (through SkinManager::Init),
// only ever grows and is saved at every grant. The popup is built on first need (opening the
// shop, a grant, an equip or an unlock), kept hidden across scene loads and shown by Show.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "appcore/Statics/Records.h"
#include "engine/core/GameObject.h"

namespace Ashgrove::Skin {

namespace UI {
class SkinShopView;
}

class SkinShopManager {
public:
    using EquipAction = std::function<void(int skinId)>;
    using Callback = std::function<void()>;
    using SkinDataPtr = std::shared_ptr<Korvane::Statics::SkinData>;

    static constexpr const char* PATH_SKINSHOPVIEW = "Skin/UI/SkinShopView";
    static constexpr const char* SAVE_SKINDATA_NAME = "ag_ssm_sd";
    static constexpr int BASIC_SKIN_ID = 101;

    // Once per run, from SkinManager::Init with SkinManager::EquipSkin as the equip action (the
    // id argument is not used). Loads ownership and lets the lobby's middle bar open the shop.
    static void Init(EquipAction onEquipSkin, int equipSkinId);
    // Plugs Init and EquipSkin into the skin catalogue's shop links (at start-up).
    static void Install();
    static bool IsInitialized() { return _isInitialized; }

    static bool HasSkin(int skinId);
    // Grants a skin without taking a price: saves, refreshes its tile and reports it. An owned
    // skin or an id that "SkinData" does not know does nothing.
    static void PurchaseSkin(int skinId);
    // Moves the shop's equipped mark to that skin when it is owned.
    static void EquipSkin(int skinId);
    // Opens the shop; onHide runs when it closes. Nothing before Init.
    static void Show(Callback onHide = nullptr);
    // Builds the popup when there is none (not before Init: ownership is not known yet).
    static void CreateView();

    // What the tiles run to equip a skin: grant it, then the catalogue's equip.
    static const EquipAction& OnEquipSkin() { return _onEquipSkin; }
    static UI::SkinShopView* View();
    // The owned ids in the order they became owned, 101 first.
    static const std::vector<int>& OwnedSkinIds() { return _ownedOrder; }
    static bool IsNotOwnedAtStart(int skinId) { return _nonOwnedSkinDic.count(skinId) != 0; }

    // The id of the last grant asked for, owned already or not; 0 for none (tests).
    static inline int LastPurchasedSkin = 0;

    // Back to the state before Init, the popup destroyed (tests).
    static void Reset();

private:
    // Fills the owned and not-owned sets; false when nothing usable was saved.
    static bool TryLoadData();
    static void Own(int skinId, SkinDataPtr row);
    static bool SaveData();

    static inline bool _isInitialized = false;
    static inline engine::Ref<UI::SkinShopView> _view;
    static inline std::vector<int> _ownedOrder;
    static inline std::map<int, SkinDataPtr> _ownedSkinDic;  // a saved id unknown to the sheet has no row
    static inline std::map<int, SkinDataPtr> _nonOwnedSkinDic;
    static inline EquipAction _onEquipSkin;
};

}  // namespace Ashgrove::Skin
