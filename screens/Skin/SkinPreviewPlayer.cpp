/*
 * Dresses a posed model in the equipped skin and follows later equips. Start subscribes to the
 * catalogue's equip event and also applies the current skin itself rather than waiting for an
 * equip. Both ways end in ChangeSkin, which writes shapes and materials into the referenced
 * renderers. OnDestroy ends the subscription.
 */
#include "screens/Skin/SkinPreviewPlayer.h"

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"

namespace Ashgrove::Skin {

ENGINE_REGISTER_COMPONENT(Ashgrove::Skin::SkinPreviewPlayer, "Ashgrove::Skin::SkinPreviewPlayer");

void SkinPreviewPlayer::Start() {
    // A second subscription would overwrite _equipToken, and the first listener could then no
    // longer be removed.
    if (_initiated) return;
    _equipToken = SkinManager::AddOnEquipSkin([this](const std::shared_ptr<SkinItem>& item) { OnChangeSkin(item); });
    _subscribed = true;
    ChangeSkin(SkinManager::GetCurSkinItem());
    Active(true);
    _initiated = true;
}

void SkinPreviewPlayer::OnDestroy() {
    // The listener holds a bare this, so it must not outlive the component.
    if (_subscribed) SkinManager::RemoveOnEquipSkin(_equipToken);
    _subscribed = false;
}

void SkinPreviewPlayer::Active(bool enable) {
    if (auto* go = gameObject()) go->SetActive(enable);
}

void SkinPreviewPlayer::OnChangeSkin(const std::shared_ptr<SkinItem>& item) {
    if (!_headSkin) {
        engine::Debug::Log("[SkinPreviewPlayer - OnChangeSkin] - headSkin이 null 입니다.");
        return;
    }
    if (!item) {
        engine::Debug::Log("[SkinPreviewPlayer - OnChangeSkin] - 스킨 아이템이 null 입니다.");
        return;
    }
    ChangeSkin(item);
}

void SkinPreviewPlayer::ChangeSkin(const std::shared_ptr<SkinItem>& skinItem) {
    if (!skinItem) return;
    // A skin missing a list leaves that part's shape as it was.
    if (auto* head = _headSkin.get()) {
        if (const engine::MeshShape* mesh = skinItem->GetHeadMesh(0)) head->shape = *mesh;
        head->SetSharedMaterial(skinItem->Material());
    }
    if (const engine::MeshShape* body = skinItem->GetBodyMesh(0))
        for (auto& filter : _MeshFilter)
            if (auto* f = filter.get()) f->shape = *body;
    for (auto& renderer : _bodyRenderer)
        if (auto* r = renderer.get()) r->SetSharedMaterial(skinItem->Material());
    // The loop above gave the last part a body shape too, so the tail shape has to come after it;
    // without a tail mesh that body shape stays.
    if (!_MeshFilter.empty())
        if (auto* tail = _MeshFilter.back().get())
            if (const engine::MeshShape* mesh = skinItem->GetTailMesh(1)) tail->shape = *mesh;
}

void SkinPreviewPlayer::Reflect(engine::FieldVisitor& v) {
    v.Field("_headSkin", _headSkin);
    v.Field("_MeshFilter", _MeshFilter);
    v.Field("_bodyRenderer", _bodyRenderer);
}

}  // namespace Ashgrove::Skin
