/*
 * Keeps the skin catalogue and the equipped skin's id for the whole process. Init reads the saved
 * id, fills one map by id and one by type from the static data, then tells the listeners and the
 * shop. EquipSkin later repeats the announcement for a new id and saves it. Lookups find nothing
 * until the catalogue is loaded, and Reset empties it all again.
 */
#include "gameplay/Skin/SkinManager.h"

#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

namespace Ashgrove {

namespace {

constexpr const char* kClassName = "SkinManager";

// Gives the enum's registered name for log messages, or its number as text when no name is
// registered.
std::string TypeName(Korvane::Statics::ESkinType type) {
    const auto raw = static_cast<long long>(type);
    if (const engine::EnumNames* names = engine::FindEnumNames(std::type_index(typeid(type))))
        if (const std::string* name = names->NameOf(raw)) return *name;
    return std::to_string(raw);
}

// A saved id: a whole number at least 0.
bool IsSkinIdText(const nlohmann::json& element) {
    int32_t value = -1;
    return SkinManager::ReadSavedSkinId(element, value) && value >= 0;
}

}  // namespace

bool SkinManager::_isInitialized = false;
int32_t SkinManager::_equipSkinID = SkinManager::FIRST_SKIN_ID;
std::map<int, SkinManager::SkinItemPtr> SkinManager::_skinItemDataDic;
std::map<SkinManager::ESkinType, std::vector<SkinManager::SkinItemPtr>> SkinManager::_skinTypeItemDataDic;
engine::Event<const SkinManager::SkinItemPtr&> SkinManager::_onEquipSkin;
engine::Event<int> SkinManager::_onUnlockSkin;

void SkinManager::Init() {
    if (_isInitialized) return;
    // Only the id is read here; whether the catalogue has such a skin is not checked, so the event
    // below can carry null.
    _equipSkinID = LoadEquipSkinID();
    // Must precede the event, which looks the equipped item up in the maps filled here.
    LoadSkinItems();
    _onEquipSkin.Invoke(GetSkinItem(_equipSkinID));
    _isInitialized = true;
    // The shop gets EquipSkin as a callback, so a choice made there takes the same path of
    // announcing and saving as a direct call.
    if (Shop().Init) Shop().Init([](int skinID) { EquipSkin(skinID); }, _equipSkinID);
}

int32_t SkinManager::LoadEquipSkinID() {
    Korvane::Core::RecordCheck check(kClassName, SAVE_EQUIPSKIN_NAME);
    const std::string text = check.Load();
    nlohmann::json node;
    const bool parsed = !text.empty() && check.ParseJson(text, node, true);
    // Only the first element counts. It is checked before the damage test below, so a bad id is
    // reported once and falls back to the first skin.
    if (parsed && !node.empty() && !IsSkinIdText(node[0]))
        check.Damaged("holds " + Korvane::Core::RecordCheck::Quote(node[0].dump()) + ", which is no skin id");
    if (check.damaged()) {
        check.Report("the first skin is equipped");
        return FIRST_SKIN_ID;
    }
    if (text.empty()) return FIRST_SKIN_ID;
    // An empty list names no skin: the first skin, as without a file.
    if (node.empty()) return FIRST_SKIN_ID;
    int32_t id = FIRST_SKIN_ID;
    ReadSavedSkinId(node[0], id);
    return id;
}

bool SkinManager::ReadSavedSkinId(const nlohmann::json& element, int32_t& id) {
    // Cleared first, so a value of another kind leaves 0 in id along with the false result, not
    // the caller's earlier value.
    id = 0;
    if (element.is_string()) return engine::TryParseInt(element.get_ref<const std::string&>(), id);
    // Accepts a bare 101 as well as "101". A fraction such as 101.5 is not an integer number in
    // JSON terms and is refused.
    if (element.is_number_integer()) return engine::TryParseInt(element.dump(), id);
    return false;
}

void SkinManager::LoadSkinItems() {
    using Korvane::Statics::DataBase;
    using Korvane::Statics::SkinData;
    for (const auto& row : DataBase::GetValues<SkinData>(DataBase::TYPE_BY::ID)) {
        auto item = engine::Resources::Load<Skin::SkinItem>(row->skin_path);
        if (!item) {
            engine::Debug::Log("[SkinManager - LoadSkinItem] - SkinData의 " + row->skin_path +
                               " 경로에 스킨 아이템이 없거나 경로가 잘못되었습니다.");
            continue;
        }
        // Has to run before the item is filed, because the id and type used as keys below come
        // from the row.
        item->Init(*row);
        // A repeated id replaces the earlier entry here, while the type list below keeps an entry
        // for each row.
        _skinItemDataDic[item->ID()] = item;
        _skinTypeItemDataDic[item->Type()].push_back(item);
    }
}

SkinManager::SkinItemPtr SkinManager::GetSkinItem(int skinID) {
    // Id 0 stands for no skin and gives null without a lookup.
    if (skinID == 0) return nullptr;
    auto it = _skinItemDataDic.find(skinID);
    return it == _skinItemDataDic.end() ? nullptr : it->second;
}

SkinManager::ESkinType SkinManager::GetSkinType(int skinID) {
    auto it = _skinItemDataDic.find(skinID);
    return it == _skinItemDataDic.end() ? ESkinType::Unknown : it->second->Type();
}

SkinManager::SkinItemPtr SkinManager::GetRandomSkin(ESkinType type) {
    auto it = _skinTypeItemDataDic.find(type);
    if (it == _skinTypeItemDataDic.end()) {
        engine::Debug::LogError(std::string("[") + kClassName + "] " + TypeName(type) + " 찾으려는 타입이 없습니다.");
        return nullptr;
    }
    const auto& list = it->second;
    if (list.empty()) {
        engine::Debug::Log(std::string("[") + kClassName + "] " + TypeName(type) + "과 관련된 스킨이 0개 입니다.");
        return nullptr;
    }
    // The list's size is passed as the upper bound, so the draw relies on Range leaving it out:
    // three skins give index 0 to 2.
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void SkinManager::EquipSkin(int skinID) {
    // Set before the shop and the listeners are called, so they already see the new id if they ask
    // for it.
    _equipSkinID = skinID;
    if (Shop().EquipSkin) Shop().EquipSkin(skinID);
    _onEquipSkin.Invoke(GetSkinItem(skinID));
    // The id is stored as text in a one-element array: 101 becomes ["101"], the form
    // LoadEquipSkinID reads.
    const std::string text = nlohmann::json::array({std::to_string(skinID)}).dump();
    Korvane::Core::FileSaveUtil::Save(SAVE_EQUIPSKIN_NAME, text, true, true);
    // Reading the record back keeps the id in memory equal to the one the next start would load.
    _equipSkinID = LoadEquipSkinID();
}

void SkinManager::Reset() {
    _isInitialized = false;
    _equipSkinID = FIRST_SKIN_ID;
    _skinItemDataDic.clear();
    _skinTypeItemDataDic.clear();
    // Listeners are dropped too, so they must register again before the next Init to hear its
    // equip event.
    _onEquipSkin.Clear();
    _onUnlockSkin.Clear();
}

}  // namespace Ashgrove
