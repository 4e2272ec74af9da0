/*
 * Keeps the split between owned and not-owned skins, with grants going through PurchaseSkin. Init
 * loads the saved ids once, and the shop view is built lazily by CreateView, which refuses to work
 * before that. Tiles equip through the stored action, which grants first and then calls the
 * catalogue. EquipSkin, offered to the catalogue as a link, moves the mark in the view. The state
 * is static and shared by these methods, and Reset clears it.
 */
#include "screens/Skin/SkinShopManager.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Statics/DataBase.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Parse.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinShopView.h"
#include "screens/UI/LobbyLinks.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::Skin {

namespace {

using Korvane::Core::FileSaveUtil;
using Korvane::Statics::DataBase;
using Korvane::Statics::SkinData;
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::EnumValueName;

}  // namespace

void SkinShopManager::Init(EquipAction onEquipSkin, int /*equipSkinId*/) {
    if (_isInitialized) return;
    TryLoadData();
    // PurchaseSkin leaves ownership alone when the skin is already owned, so the same action
    // serves owned and newly bought tiles.
    _onEquipSkin = [equip = std::move(onEquipSkin)](int skinId) {
        PurchaseSkin(skinId);
        if (equip) equip(skinId);
    };
    _isInitialized = true;
    Ashgrove::UI::LobbyLinks::ShowSkinShop = [](Callback onHide) { Show(std::move(onHide)); };
}

void SkinShopManager::Install() {
    SkinManager::ShopLinks& links = SkinManager::Shop();
    links.Init = [](EquipAction onEquipSkin, int equipSkinId) { Init(std::move(onEquipSkin), equipSkinId); };
    links.EquipSkin = [](int skinId) { EquipSkin(skinId); };
}

// The map answers lookups and the vector keeps the order, so both must change together. A repeated
// id is dropped: a saved 101, 203, 203 gives the order 101, 203. A null row still counts as owned.
void SkinShopManager::Own(int skinId, SkinDataPtr row) {
    if (_ownedSkinDic.count(skinId)) return;
    _ownedSkinDic.emplace(skinId, std::move(row));
    _ownedOrder.push_back(skinId);
}

bool SkinShopManager::TryLoadData() {
    _ownedOrder.clear();
    _ownedSkinDic.clear();
    _nonOwnedSkinDic.clear();
    // Added before the file is read, so the first skin is owned and stays first even when loading
    // fails.
    Own(BASIC_SKIN_ID, DataBase::Get<SkinData>(BASIC_SKIN_ID));

    Korvane::Core::RecordCheck check("SkinShopManager", SAVE_SKINDATA_NAME);
    const std::string text = check.Load();
    nlohmann::json node;
    const bool usable = !text.empty() && check.ParseJson(text, node, true);
    if (usable) {
        for (const auto& element : node) {
            if (element.is_null()) continue;
            // Starts at 0, so an id that the reader does not set falls into the damage branch
            // below.
            int32_t id = 0;
            Ashgrove::SkinManager::ReadSavedSkinId(element, id);
            if (id <= 0) {
                // The ids around it are still owned; the file is kept aside for what this one was.
                check.Damaged("holds " + Korvane::Core::RecordCheck::Quote(element.dump()) + ", which is no skin id");
                continue;
            }
            Own(id, DataBase::Get<SkinData>(id));
        }
    }
    // A damaged file is kept aside: the next grant would otherwise write over every purchase in it.
    const bool movedAside = !check.Report(usable ? "the other skins stay owned" : "only the first skin is owned").empty();
    if (movedAside && usable) SaveData();  // the skins still owned are on disk again at once
    // Runs after the owned set is complete, because this set is the sheet minus the owned ids.
    for (const auto& row : DataBase::GetValues<SkinData>(DataBase::TYPE_BY::ID))
        if (row && !_ownedSkinDic.count(row->id)) _nonOwnedSkinDic[row->id] = row;
    return usable;
}

bool SkinShopManager::SaveData() {
    nlohmann::json list = nlohmann::json::array();
    // Ids are written as strings, so owning 101 and 203 gives ["101","203"].
    for (int id : _ownedOrder) list.push_back(std::to_string(id));
    return FileSaveUtil::Save(SAVE_SKINDATA_NAME, list.dump(), true, true);
}

bool SkinShopManager::HasSkin(int skinId) { return _ownedSkinDic.count(skinId) != 0; }

void SkinShopManager::PurchaseSkin(int skinId) {
    LastPurchasedSkin = skinId;
    CreateView();
    auto it = _nonOwnedSkinDic.find(skinId);
    // A granted skin is not taken out of _nonOwnedSkinDic, so the lookup alone would let it be
    // granted again; HasSkin stops that.
    if (it == _nonOwnedSkinDic.end() || HasSkin(skinId)) return;
    const SkinDataPtr row = it->second;
    Own(skinId, row);
    // Passes false because a grant alone does not equip; the mark comes through Equip.
    if (UI::SkinShopView* view = _view.get()) view->Refresh(skinId, false);
    SaveData();
    const std::string status = engine::Format("{0}_{1}_{2}", EnumValueName(row->ESkinGrade),
                                              EnumValueName(row->ESkinType), skinId);
    AnalyticsHelper::SendCustomEventSkinStatus(status);
    engine::Debug::Log("SkinShopManager.PurchaseSkin - " + status);
}

void SkinShopManager::EquipSkin(int skinId) {
    CreateView();
    if (!HasSkin(skinId)) return;
    if (UI::SkinShopView* view = _view.get()) view->Equip(skinId);
}

void SkinShopManager::CreateView() {
    if (!_isInitialized || _view) return;
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::SkinShopView>(PATH_SKINSHOPVIEW, nullptr);
    if (!view) {
        engine::Debug::LogError(std::string("SkinShopManager ") + PATH_SKINSHOPVIEW + "에 프리팹이 없습니다.");
        return;
    }
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    view->gameObject()->SetActive(false);
    // Set before view->Init, so a CreateView reached during that call returns instead of building
    // a second popup.
    _view = view;
    view->Init(_onEquipSkin, SkinManager::EquipSkinId());
}

void SkinShopManager::Show(Callback onHide) {
    if (!_isInitialized) return;
    CreateView();
    if (UI::SkinShopView* view = _view.get()) view->Show(std::move(onHide));
}

UI::SkinShopView* SkinShopManager::View() { return _view.get(); }

// The lobby link stays set, but Show does nothing until Init has run again.
void SkinShopManager::Reset() {
    if (UI::SkinShopView* view = _view.get()) engine::Object::DestroyImmediate(view->gameObject());
    _view.reset();
    _isInitialized = false;
    _ownedOrder.clear();
    _ownedSkinDic.clear();
    _nonOwnedSkinDic.clear();
    _onEquipSkin = {};
    LastPurchasedSkin = 0;
}

}  // namespace Ashgrove::Skin
