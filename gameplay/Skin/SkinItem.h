#pragma once
// One skin's look: shapes per transformation level for the head, body and tail, the material of
// every part, optional head and tail effects, the reward screens' picture and the ink colour.
// A data asset ("Skin/Skin_101" is resources/Skin/Skin_101.json); its id, type, grade and ability
// are copied from the skin's static-data row when the catalogue loads.
#include <cstdint>
#include <memory>
#include <vector>

#include "appcore/Statics/Data.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace Korvane::Statics {
class SkinData;
}

namespace Ashgrove {
// The ink splash kinds (Blue 0 ... Brown 10); the full enum and its names live with the effects.
enum class InkColorType : int32_t;
}  // namespace Ashgrove

namespace Ashgrove::Skin {

class SkinItem : public engine::SettingsAsset {
public:
    using ESkinType = Korvane::Statics::ESkinType;
    using ESkinGrade = Korvane::Statics::ESkinGrade;
    using EAbilityType = Korvane::Statics::EAbilityType;

    // The shape of that list at `level` clamped to its range; null only when the list is empty.
    const engine::MeshShape* GetHeadMesh(int level) const { return At(_headMesh, level); }
    const engine::MeshShape* GetBodyMesh(int level) const { return At(_bodyMesh, level); }
    const engine::MeshShape* GetTailMesh(int level) const { return At(_tailMesh, level); }

    // Copies id, grade, ability type, ability value and type from the row.
    void Init(const Korvane::Statics::SkinData& data);

    int ID() const { return _id; }
    ESkinType Type() const { return _type; }
    ESkinGrade Grade() const { return _grade; }
    const std::shared_ptr<engine::Material>& Material() const { return _material; }
    const std::shared_ptr<engine::Template>& HeadFX() const { return _headFX; }
    const std::shared_ptr<engine::Template>& TailFX() const { return _tailFX; }
    const std::shared_ptr<engine::Sprite>& PreviewSprite() const { return _previewSprite; }
    EAbilityType AbilityType() const { return _abilityType; }
    float AbilityValue() const { return _abilityValue; }
    Ashgrove::InkColorType InkColorType() const { return _inkColorType; }

    const std::vector<engine::MeshShape>& HeadMeshes() const { return _headMesh; }
    const std::vector<engine::MeshShape>& BodyMeshes() const { return _bodyMesh; }
    const std::vector<engine::MeshShape>& TailMeshes() const { return _tailMesh; }

    void Reflect(engine::FieldVisitor& v) override;
    // Warns about a mesh list left empty in the asset (its draws give null).
    void OnLoaded() override;

private:
    static const engine::MeshShape* At(const std::vector<engine::MeshShape>& list, int level);

    std::vector<engine::MeshShape> _headMesh;
    std::vector<engine::MeshShape> _bodyMesh;
    std::vector<engine::MeshShape> _tailMesh;
    std::shared_ptr<engine::Material> _material;
    std::shared_ptr<engine::Template> _headFX;
    std::shared_ptr<engine::Template> _tailFX;
    std::shared_ptr<engine::Sprite> _previewSprite;
    Ashgrove::InkColorType _inkColorType = static_cast<Ashgrove::InkColorType>(0);
    int32_t _id = 0;
    ESkinType _type = ESkinType::Unknown;
    ESkinGrade _grade = ESkinGrade::Unknown;
    EAbilityType _abilityType = EAbilityType::Unknown;
    float _abilityValue = 0;
};

}  // namespace Ashgrove::Skin
