#pragma once
// A posed snake model on a screen that always wears the equipped skin: the head, the body parts
// and the tail (the last body part) take the skin's level-0 shapes (the tail its level-1 shape)
// and its material.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "gameplay/Skin/SkinManager.h"

namespace Ashgrove::Skin {

class SkinPreviewPlayer : public engine::Behaviour {
public:
    void Active(bool enable);
    // Dresses the model; nothing for null.
    void ChangeSkin(const std::shared_ptr<SkinItem>& skinItem);
    // The equip listener: logs and does nothing without a head or a skin.
    void OnChangeSkin(const std::shared_ptr<SkinItem>& item);

    bool Initiated() const { return _initiated; }

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::SkinnedMeshRenderer> _headSkin;
    // The body parts' shapes, head to tail; the last one is the tail.
    std::vector<engine::Ref<engine::MeshRenderer>> _MeshFilter;
    std::vector<engine::Ref<engine::Renderer>> _bodyRenderer;

private:
    bool _initiated = false;
    bool _subscribed = false;
    engine::EventToken _equipToken = 0;
};

}  // namespace Ashgrove::Skin
