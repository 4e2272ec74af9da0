#pragma once
// The skin catalogue: one skin asset per static-data "SkinData" row, indexed by id and by type,
// the equipped skin (saved in "ag_sm_es") and the two process-wide skin events. Filled once per
// run by the first play scene and kept across scene loads. The skin shop (ownership and its
// popup) plugs in through ShopLinks at start-up. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "appcore/Statics/Data.h"
#include "engine/core/Event.h"
#include "gameplay/Skin/SkinItem.h"

namespace Ashgrove {

class SkinManager {
public:
    using ESkinType = Korvane::Statics::ESkinType;
    using SkinItemPtr = std::shared_ptr<Skin::SkinItem>;
    using EquipHandler = std::function<void(const SkinItemPtr&)>;
    using UnlockHandler = std::function<void(int)>;

    static constexpr int32_t FIRST_SKIN_ID = 101;
    static constexpr const char* SAVE_EQUIPSKIN_NAME = "ag_sm_es";

    // Once per run (later calls do nothing): the equipped id, the catalogue, the first equip
    // event, then skin ownership.
    static void Init();

    // Null for id 0, an id not in the catalogue, or before Init.
    static SkinItemPtr GetSkinItem(int skinID);
    static SkinItemPtr GetCurSkinItem() { return GetSkinItem(_equipSkinID); }
    // Unknown when the id is not in the catalogue.
    static ESkinType GetSkinType(int skinID);
    // A uniformly drawn skin of that type; null (and a log line) when there is none.
    static SkinItemPtr GetRandomSkin(ESkinType type);

    // Equips, tells the shop and the listeners, saves and reads the saved id back.
    static void EquipSkin(int skinID);

    static int32_t EquipSkinId() { return _equipSkinID; }
    static bool IsInitialized() { return _isInitialized; }

    // Raised with the equipped skin (null when its id is not in the catalogue).
    static engine::EventToken AddOnEquipSkin(EquipHandler handler) { return _onEquipSkin.Add(std::move(handler)); }
    static bool RemoveOnEquipSkin(engine::EventToken token) { return _onEquipSkin.Remove(token); }
    // Raised with a skin id when a silhouette skin is unlocked for the shop.
    static engine::Event<int>& OnUnlockSkin() { return _onUnlockSkin; }
    static engine::EventToken SetOnUnlockSkin(UnlockHandler handler) { return _onUnlockSkin.Add(std::move(handler)); }

    // The lists by type, in sheet order (a type is present only with at least one skin).
    static const std::map<ESkinType, std::vector<SkinItemPtr>>& SkinTypeItems() { return _skinTypeItemDataDic; }
    static int Count() { return static_cast<int>(_skinItemDataDic.size()); }

    // Back to the state before the first Init: empty catalogue, 101, no listeners (tests). The
    // shop links stay.
    static void Reset();

    // The skin shop as the catalogue reaches it; each may stay empty (no shop then).
    struct ShopLinks {
        // At the end of the first Init: the equip action the shop's tiles run, and the equipped id.
        std::function<void(std::function<void(int)> onEquip, int equipSkinId)> Init;
        // At every equip, before the listeners hear of it.
        std::function<void(int skinId)> EquipSkin;
    };
    static ShopLinks& Shop() {
        static ShopLinks links;
        return links;
    }

    // A skin id as the skin files save it: decimal text or a whole number; false for anything else.
    static bool ReadSavedSkinId(const nlohmann::json& element, int32_t& id);

private:
    static int32_t LoadEquipSkinID();
    static void LoadSkinItems();

    static bool _isInitialized;
    static int32_t _equipSkinID;
    static std::map<int, SkinItemPtr> _skinItemDataDic;
    static std::map<ESkinType, std::vector<SkinItemPtr>> _skinTypeItemDataDic;
    static engine::Event<const SkinItemPtr&> _onEquipSkin;
    static engine::Event<int> _onUnlockSkin;
};

}  // namespace Ashgrove
