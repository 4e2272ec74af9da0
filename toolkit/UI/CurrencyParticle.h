#pragma once
// One pooled fly-in icon of a currency counter's effect. Every property acts only when its part
// is set.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
class Image;
class CanvasGroup;
class Sprite;
}  // namespace engine

namespace Korvane::UI {

class CurrencyParticle : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> IconSprite() const;
    void SetIconSprite(std::shared_ptr<engine::Sprite> sprite);
    engine::Vector2 SizeDelta() const;
    void SetSizeDelta(const engine::Vector2& size);
    engine::Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const engine::Vector2& position);
    engine::Vector3 LocalScale() const;
    void SetLocalScale(const engine::Vector3& scale);
    float Alpha() const;
    void SetAlpha(float alpha);
    bool IsUsed() const { return _isUsed; }

    void Use() { _isUsed = true; }
    // Parks the icon far off screen, unit scale, transparent, free.
    void Init();

    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::CanvasGroup> _group;

private:
    bool _isUsed = false;
};

}  // namespace Korvane::UI
