/*
 * Holds a skin's asset data and picks its shape for a level. The engine fills the fields through
 * Reflect, and Init then replaces the id, type, grade and ability with those of the static-data
 * row.
 */
#include "gameplay/Skin/SkinItem.h"

#include <algorithm>
#include <string>

#include "appcore/Statics/Records.h"
#include "engine/core/Log.h"

namespace Ashgrove::Skin {

ENGINE_REGISTER_SETTINGS(Ashgrove::Skin::SkinItem, "Ashgrove::Skin::SkinItem");

const engine::MeshShape* SkinItem::At(const std::vector<engine::MeshShape>& list, int level) {
    // Has to come before the clamp, whose upper bound would be -1 for an empty list, below its
    // lower bound of 0.
    if (list.empty()) return nullptr;
    const int last = static_cast<int>(list.size()) - 1;
    // With three shapes, level 5 gives the last one and level -1 the first. The pointer refers
    // into the list itself, so it must not outlive a change to it.
    return &list[static_cast<size_t>(std::clamp(level, 0, last))];
}

void SkinItem::Init(const Korvane::Statics::SkinData& data) {
    _id = data.id;
    _grade = data.ESkinGrade;
    _abilityType = data.EAbilityType;
    _abilityValue = data.ability_value;
    _type = data.ESkinType;
}

void SkinItem::Reflect(engine::FieldVisitor& v) {
    v.Field("_headMesh", _headMesh);
    v.Field("_bodyMesh", _bodyMesh);
    v.Field("_tailMesh", _tailMesh);
    v.Field("_material", _material);
    v.Field("_headFX", _headFX);
    v.Field("_tailFX", _tailFX);
    v.Field("_previewSprite", _previewSprite);
    v.Field("_inkColorType", _inkColorType);
    v.Field("_id", _id);
    v.Field("_type", _type);
    v.Field("_grade", _grade);
    v.Field("_abilityType", _abilityType);
    v.Field("_abilityValue", _abilityValue);
}

void SkinItem::OnLoaded() {
    const std::pair<const char*, const std::vector<engine::MeshShape>*> lists[] = {
        {"_headMesh", &_headMesh}, {"_bodyMesh", &_bodyMesh}, {"_tailMesh", &_tailMesh}};
    for (const auto& [name, list] : lists)
        if (list->empty())
            engine::Debug::LogWarning("[SkinItem] " + resourcePath() + ": " + name + " has no mesh");
}

}  // namespace Ashgrove::Skin
