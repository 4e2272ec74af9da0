#pragma once
// The fly-in effect of a currency counter: a burst of pooled icons spreads out from one point,
// then each flies into the absorb point; every arrival raises OnAbsorbParticle.
//
//     fx->Play(coinSprite, {64, 64}, 12, [](float minAbsorb, float maxAbsorb) { ... });
//
// Icons are cloned from `_particleOrigin` (usually an inactive child of the effector's template),
// created once, reused, grown in blocks up to a ceiling and never destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "toolkit/UI/CurrencyParticle.h"

namespace engine {
class RectTransform;
class Sprite;
}  // namespace engine

namespace Korvane::UI {

class CurrencyEffector : public engine::Behaviour {
public:
    // (shortest absorb time, longest absorb time) of a burst, when its icons start flying in;
    // (0, 0) when no icon was free.
    using OnPlayAbsorb = std::function<void(float minAbsorbTime, float maxAbsorbTime)>;

    struct SpreadInfo {
        engine::Ref<CurrencyParticle> Partial;
        engine::Vector2 SpreadEndPoint;
        float SpraedTimeLength = 0;
        float AbsorbDist = 0;
        engine::Vector2 AbosrbEndPoint;
    };

    CurrencyEffector();

    void Init();
    // A count of 0 or less does nothing (the callback is not called).
    void Play(int count, OnPlayAbsorb onPlayAbsorb, engine::RectTransform* spreadPoint = nullptr);
    void Play(std::shared_ptr<engine::Sprite> iconSprite, engine::Vector2 iconSize, int count,
              OnPlayAbsorb onPlayAbsorb, engine::RectTransform* spreadPoint = nullptr);
    // Stops every flight and parks every icon.
    void HideAllParticle();
    void SetSpreadPoint_FromUI(const engine::Vector3& worldPosition);
    void SetAbsorbPoint_FromUI(const engine::Vector3& worldPosition);
    engine::Event<>& OnAbsorbParticle() { return _onAbsorbPartial; }

    const std::vector<engine::Ref<CurrencyParticle>>& ParticleList() const { return _particleList; }

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

    // Editor values.
    bool _autoInitOnStart = false;
    int _particleCount = 100;
    bool _autoGenerate = true;
    int _autoGenerateCount = 50;
    int _autoGenerateMaxCount = 300;
    engine::Ref<CurrencyParticle> _particleOrigin;
    std::vector<engine::Ref<CurrencyParticle>> _particleList;

    float _spread_MinDistance = 30;
    float _spread_MaxDistance = 130;
    float _spread_MinTimeLength = 0.2f;
    float _spread_MaxTimeLength = 0.45f;
    float _spread_StartScale = 0.7f;
    float _spread_EndScale = 0.7f;
    engine::AnimationCurve _spread_MoveCurve;
    engine::AnimationCurve _spread_ScaleCurve;
    engine::Ref<engine::RectTransform> _spread_CenterPoint;

    float _absorb_MinTimeLength = 0.3f;
    float _absorb_MaxTimeLength = 0.7f;
    float _absorb_EndScale = 1;
    engine::AnimationCurve _absorb_MoveCurve;
    engine::AnimationCurve _absorb_ScaleCurve;
    engine::Ref<engine::RectTransform> _absorb_CenterPoint;

private:
    engine::RectTransform* Rtf();
    CurrencyParticle* CreateParticle();
    // The target's centre in the effector's space, through the helper rectangle.
    engine::Vector2 ToLocal(engine::RectTransform* target, const char* what);
    engine::Routine Co_Play(std::shared_ptr<engine::Sprite> iconSprite, engine::Vector2 iconSize, int count,
                            OnPlayAbsorb onPlayAbsorb);
    engine::Routine Co_Spread(SpreadInfo info);
    engine::Routine Co_Absorb(SpreadInfo info, float absorbTime);

    int _lastUsedPartialIndex = 0;
    engine::Ref<engine::RectTransform> _rtf;
    engine::Ref<engine::RectTransform> _calcSupportRTF;
    engine::Event<> _onAbsorbPartial;
};

}  // namespace Korvane::UI
