/*
 * Drives one reusable icon by forwarding size, position, scale, alpha and sprite to three
 * references that reflection fills. A setter whose reference is empty does nothing, and a getter
 * then returns a fixed fallback. Init returns the icon to its idle state.
 */
#include "toolkit/UI/CurrencyParticle.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Korvane::UI {

ENGINE_REGISTER_COMPONENT(CurrencyParticle, "Korvane::UI::CurrencyParticle");

void CurrencyParticle::Reflect(engine::FieldVisitor& v) {
    v.Field("_rectTransform", _rectTransform);
    v.Field("_icon", _icon);
    v.Field("_group", _group);
}

std::shared_ptr<engine::Sprite> CurrencyParticle::IconSprite() const { return _icon ? _icon->sprite() : nullptr; }
void CurrencyParticle::SetIconSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (_icon) _icon->SetSprite(std::move(sprite));
}
engine::Vector2 CurrencyParticle::SizeDelta() const { return _rectTransform ? _rectTransform->sizeDelta() : engine::Vector2(); }
void CurrencyParticle::SetSizeDelta(const engine::Vector2& size) {
    if (_rectTransform) _rectTransform->SetSizeDelta(size);
}
engine::Vector2 CurrencyParticle::AnchoredPosition() const {
    return _rectTransform ? _rectTransform->anchoredPosition() : engine::Vector2();
}
void CurrencyParticle::SetAnchoredPosition(const engine::Vector2& position) {
    if (_rectTransform) _rectTransform->SetAnchoredPosition(position);
}
engine::Vector3 CurrencyParticle::LocalScale() const {
    // The fallback is unit scale rather than zero, so code that multiplies by it keeps its size.
    return _rectTransform ? _rectTransform->localScale() : engine::Vector3::one();
}
void CurrencyParticle::SetLocalScale(const engine::Vector3& scale) {
    if (_rectTransform) _rectTransform->SetLocalScale(scale);
}
float CurrencyParticle::Alpha() const { return _group ? _group->alpha : 0; }
void CurrencyParticle::SetAlpha(float alpha) {
    if (_group) _group->alpha = alpha;
}

// Resets position, scale, alpha and the used flag, but leaves sprite and size from the last use.
// Use only sets the flag, so whoever takes the icon next must also set its position and alpha to
// make it visible.
void CurrencyParticle::Init() {
    SetAnchoredPosition({100000, 0});
    SetLocalScale(engine::Vector3::one());
    SetAlpha(0);
    _isUsed = false;
}

}  // namespace Korvane::UI
