#pragma once
// A pooled ink splash: particle effects and flat splats that take the ink's colour, and
// transforms that take the splash's scale.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace Ashgrove {

class SnakeInk : public engine::Behaviour {
public:
    // Start colour of every listed particle effect, and the colour of every listed splat.
    void SetColor(const engine::Color& color);
    // Local scale of every listed transform.
    void SetScale(const engine::Vector3& scale);

    void Reflect(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    std::vector<engine::Ref<engine::Transform>> _useScaleTF;
    // Our flat splats (discs or sprites) tinted through their property block.
    std::vector<engine::Ref<engine::Renderer>> _tintRenderers;
};

}  // namespace Ashgrove
