/*
 * Plays bursts of pooled icons in two phases. Play starts one coroutine per burst, which claims
 * free icons, plans an end point for each, starts their spread flights, waits for the slowest and
 * then starts the absorb flights. The used state of each icon ties this together: a claimed icon
 * is skipped by other bursts, and a flight ends once its icon is gone or no longer used. Init has
 * to run before Play, because it creates the helper rectangle that both centres are measured with.
 */
#include "toolkit/UI/CurrencyEffector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/resources/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "toolkit/Util/MathUtil.h"

namespace Korvane::UI {

ENGINE_REGISTER_COMPONENT(CurrencyEffector, "Korvane::UI::CurrencyEffector");

using engine::Vector2;
using engine::Vector3;
using Korvane::Util::MathUtil;

CurrencyEffector::CurrencyEffector()
    : _spread_MoveCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1)),
      _spread_ScaleCurve(engine::AnimationCurve::Linear(0, 0, 1, 1)),
      _absorb_MoveCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1)),
      _absorb_ScaleCurve(engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

void CurrencyEffector::Reflect(engine::FieldVisitor& v) {
    v.Field("_autoInitOnStart", _autoInitOnStart);
    v.Field("_particleCount", _particleCount);
    v.Field("_autoGenerate", _autoGenerate);
    v.Field("_autoGenerateCount", _autoGenerateCount);
    v.Field("_autoGenerateMaxCount", _autoGenerateMaxCount);
    v.Field("_particleOrigin", _particleOrigin);
    v.Field("_particleList", _particleList);
    v.Field("_spread_MinDistance", _spread_MinDistance);
    v.Field("_spread_MaxDistance", _spread_MaxDistance);
    v.Field("_spread_MinTimeLength", _spread_MinTimeLength);
    v.Field("_spread_MaxTimeLength", _spread_MaxTimeLength);
    v.Field("_spread_StartScale", _spread_StartScale);
    v.Field("_spread_EndScale", _spread_EndScale);
    v.Field("_spread_MoveCurve", _spread_MoveCurve);
    v.Field("_spread_ScaleCurve", _spread_ScaleCurve);
    v.Field("_spread_CenterPoint", _spread_CenterPoint);
    v.Field("_absorb_MinTimeLength", _absorb_MinTimeLength);
    v.Field("_absorb_MaxTimeLength", _absorb_MaxTimeLength);
    v.Field("_absorb_EndScale", _absorb_EndScale);
    v.Field("_absorb_MoveCurve", _absorb_MoveCurve);
    v.Field("_absorb_ScaleCurve", _absorb_ScaleCurve);
    v.Field("_absorb_CenterPoint", _absorb_CenterPoint);
}

void CurrencyEffector::Start() {
    if (_autoInitOnStart) Init();
}

// The cast is kept after the first success; it gives null while the transform is not a
// RectTransform, so callers check the result.
engine::RectTransform* CurrencyEffector::Rtf() {
    if (!_rtf) _rtf = dynamic_cast<engine::RectTransform*>(transform());
    return _rtf.get();
}

// Can be called again: the helper is made once and the pool is only topped up. With 100 wanted and
// 3 of 100 icons destroyed, 97 remain and 3 are cloned.
void CurrencyEffector::Init() {
    if (!_calcSupportRTF) {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("CalcSupport", transform());
        auto* rtf = static_cast<engine::RectTransform*>(go->transform());
        // Anchors and pivot in the middle make the helper's anchored position an offset from the
        // centre of the effector's rectangle, which is what ToLocal returns.
        rtf->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rtf->SetPivot({0.5f, 0.5f});
        rtf->SetLocalRotation(engine::Quaternion::identity());
        rtf->SetLocalScale(Vector3::one());
        go->SetActive(false);
        _calcSupportRTF = rtf;
    }
    // The helper exists by now, so icons already listed can still be played without an origin to
    // clone.
    if (!_particleOrigin) return;
    // Dead entries would count towards the size and keep the loop below from replacing them.
    std::erase_if(_particleList, [](const engine::Ref<CurrencyParticle>& p) { return !p; });
    if (_particleList.empty()) _particleList.reserve(static_cast<size_t>(std::max(0, _particleCount)));
    // A failed clone ends the loop, which would otherwise never reach its count.
    while (static_cast<int>(_particleList.size()) < _particleCount)
        if (!CreateParticle()) break;
}

// Adds one reset icon to the end of the pool, or returns null and leaves the pool as it was.
// Co_Play relies on the new icons being at the end.
CurrencyParticle* CurrencyEffector::CreateParticle() {
    CurrencyParticle* p = engine::Instantiate(_particleOrigin.get(), transform());
    if (!p) return nullptr;
    p->gameObject()->SetActive(true);  // the origin is usually a hidden child
    p->Init();
    _particleList.emplace_back(p);
    return p;
}

Vector2 CurrencyEffector::ToLocal(engine::RectTransform* target, const char* what) {
    // The burst goes on with (0, 0) after the warning. When both are missing, only the helper is
    // named.
    if (!_calcSupportRTF || !target) {
        engine::Debug::LogWarning(std::string("[CurrencyEffector] ") + (!_calcSupportRTF ? "CalcSupport" : what) +
                                  " is missing");
        return {};
    }
    engine::RectTransform* helper = _calcSupportRTF.get();
    helper->SetPosition(target->position());
    const engine::Rect r = target->rect();
    // The helper now sits on the target's pivot; this shifts it to the centre. A 100 x 40 target
    // with pivot (0, 0) adds (50, 20), one with pivot (0.5, 0.5) adds nothing.
    helper->SetAnchoredPosition(helper->anchoredPosition() +
                                Vector2::Scale({r.width, r.height}, Vector2(0.5f, 0.5f) - target->pivot()));
    return helper->anchoredPosition();
}

// With no sprite, the icons keep the picture and size they already have.
void CurrencyEffector::Play(int count, OnPlayAbsorb onPlayAbsorb, engine::RectTransform* spreadPoint) {
    Play(nullptr, Vector2(), count, std::move(onPlayAbsorb), spreadPoint);
}

void CurrencyEffector::Play(std::shared_ptr<engine::Sprite> iconSprite, Vector2 iconSize, int count,
                            OnPlayAbsorb onPlayAbsorb, engine::RectTransform* spreadPoint) {
    if (count <= 0) return;
    // The spread point stays where it is put, so later bursts without a point of their own start
    // there too.
    if (spreadPoint) SetSpreadPoint_FromUI(spreadPoint->position());
    StartCoroutine(Co_Play(std::move(iconSprite), iconSize, count, std::move(onPlayAbsorb)));
}

engine::Routine CurrencyEffector::Co_Play(std::shared_ptr<engine::Sprite> iconSprite, Vector2 iconSize, int count,
                                          OnPlayAbsorb onPlayAbsorb) {
    if (auto* rtf = Rtf()) rtf->SetSizeDelta({0, 0});

    // Both centres are read once per burst, and the absorb centre is copied into each plan. Moving
    // either point later doesn't bend flights already planned.
    const Vector2 center = ToLocal(_spread_CenterPoint.get(), "spread centre");
    const Vector2 absorb = ToLocal(_absorb_CenterPoint.get(), "absorb centre");
    constexpr float kMax = std::numeric_limits<float>::max();
    // Starting from the opposite extremes lets the first planned icon set all three values. They
    // are read only when something was planned.
    float longestSpread = -kMax, minDist = kMax, maxDist = -kMax;
    float theta = 0;
    int wanted = count;
    std::vector<SpreadInfo> planned;

    // Claims one icon and works out its flight. It lowers `wanted`, which ends the search once the
    // burst is complete.
    auto plan = [&](CurrencyParticle* p) {
        // Each icon turns 18 to 40.5 degrees further than the last, so a burst goes round the
        // centre instead of clumping; a full circle takes about 9 to 20 icons.
        theta += engine::Random::Range(0.31415927f, 0.70685834f);
        const float r = engine::Random::Range(_spread_MinDistance, _spread_MaxDistance);
        const Vector2 end = center + Vector2(std::cos(theta), std::sin(theta)) * r;
        const float dist = (end - absorb).magnitude();
        const float spreadTime = MathUtil::Lerp_Percent_Between_A_and_B(_spread_MinDistance, _spread_MaxDistance, r,
                                                                        _spread_MinTimeLength, _spread_MaxTimeLength);
        longestSpread = std::max(longestSpread, spreadTime);
        minDist = std::min(minDist, dist);
        maxDist = std::max(maxDist, dist);
        if (iconSprite) {
            p->SetIconSprite(iconSprite);
            p->SetSizeDelta(iconSize);
        }
        p->SetAnchoredPosition(center);
        // Keeps the icon invisible at the centre until Co_Spread gives it its start scale and
        // alpha.
        p->SetLocalScale(Vector3::zero());
        p->SetAlpha(0);
        p->Use();
        planned.push_back({engine::Ref<CurrencyParticle>(p), end, spreadTime, dist, absorb});
        --wanted;
    };
    // Wrapping starts after `from` and goes round: with 5 icons and index 3 last, the order is 4,
    // 0, 1, 2, 3. Otherwise it walks straight on from `from`, for icons just added. The index is
    // stored for busy icons too, so the next burst resumes after the last one examined.
    auto search = [&](int from, int examine, bool wrapAfterLast) {
        const int n = static_cast<int>(_particleList.size());
        int idx = from;
        for (int k = 0; k < examine && wanted > 0; ++k) {
            idx = wrapAfterLast ? (idx + 1) % n : from + k;
            _lastUsedPartialIndex = idx;
            CurrencyParticle* p = _particleList[static_cast<size_t>(idx)].get();
            if (!p || p->IsUsed()) continue;
            plan(p);
        }
    };

    // The check also keeps the wrap from dividing by a pool size of 0.
    if (!_particleList.empty()) search(_lastUsedPartialIndex, static_cast<int>(_particleList.size()), true);
    const int poolSize = static_cast<int>(_particleList.size());
    if (wanted > 0 && _autoGenerate && _particleOrigin && poolSize < _autoGenerateMaxCount && _autoGenerateCount > 0) {
        // Rounds the shortfall up to whole blocks, then cuts it to the ceiling. With blocks of 50,
        // 12 missing icons ask for 50; a pool of 280 with a ceiling of 300 gets only 20. What is
        // still missing is left out of the burst.
        int add = (wanted + _autoGenerateCount - 1) / _autoGenerateCount * _autoGenerateCount;
        add = std::min(add, _autoGenerateMaxCount - poolSize);
        int made = 0;
        while (made < add && CreateParticle()) ++made;
        // The old pool size is the index of the first new icon.
        search(poolSize, made, false);
    }

    for (const SpreadInfo& info : planned) StartCoroutine(Co_Spread(info));
    if (planned.empty()) {
        // A caller waiting for the callback, as Co_Obtain in CurrencyHUDCore.h does, would
        // otherwise wait forever.
        if (onPlayAbsorb) onPlayAbsorb(0, 0);
        co_return;
    }
    // Icons with shorter spreads rest at their end points, so the whole burst sets off for the
    // absorb point together.
    co_await engine::WaitForSeconds(longestSpread);

    float minTime = kMax, maxTime = -kMax;
    for (const SpreadInfo& info : planned) {
        // The distance is placed between the nearest and farthest end point of this burst, so the
        // timing adapts to where the absorb point lies.
        const float t = MathUtil::Lerp_Percent_Between_A_and_B(minDist, maxDist, info.AbsorbDist, _absorb_MinTimeLength,
                                                               _absorb_MaxTimeLength);
        minTime = std::min(minTime, t);
        maxTime = std::max(maxTime, t);
        StartCoroutine(Co_Absorb(info, t));
    }
    // The counter waits for the first time and counts up over the difference, at least 0.25 s: 0.3
    // and 0.7 mean a 0.3 s wait and a 0.4 s count.
    if (onPlayAbsorb) onPlayAbsorb(minTime, maxTime);
}

engine::Routine CurrencyEffector::Co_Spread(SpreadInfo info) {
    CurrencyParticle* p = info.Partial.get();
    if (!p) co_return;
    const Vector2 start = p->AnchoredPosition();
    p->SetLocalScale(Vector3::one() * _spread_StartScale);
    p->SetAlpha(1);
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::deltaTime();
        // Looked up again each frame, because the icon may have been destroyed or parked during
        // the wait.
        p = info.Partial.get();
        if (!p || !p->IsUsed()) co_return;
        // A length of 0 goes straight to the end of the curve and finishes in this pass.
        const float t = info.SpraedTimeLength > 0 ? elapsed / info.SpraedTimeLength : 1;
        // The clamp keeps the icon between start and end even when the curve overshoots.
        p->SetAnchoredPosition(start + (info.SpreadEndPoint - start) * engine::Mathf::Clamp01(_spread_MoveCurve.Evaluate(t)));
        p->SetLocalScale(Vector3::one() *
                         engine::Mathf::Lerp(_spread_StartScale, _spread_EndScale, _spread_ScaleCurve.Evaluate(t)));
        if (elapsed >= info.SpraedTimeLength) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine CurrencyEffector::Co_Absorb(SpreadInfo info, float absorbTime) {
    CurrencyParticle* p = info.Partial.get();
    if (!p) co_return;
    // The flight starts from where the icon is now, normally its spread end point.
    const Vector2 start = p->AnchoredPosition();
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::deltaTime();
        p = info.Partial.get();
        if (!p || !p->IsUsed()) co_return;
        const float t = absorbTime > 0 ? elapsed / absorbTime : 1;
        p->SetAnchoredPosition(start + (info.AbosrbEndPoint - start) * engine::Mathf::Clamp01(_absorb_MoveCurve.Evaluate(t)));
        p->SetLocalScale(Vector3::one() *
                         engine::Mathf::Lerp(_spread_EndScale, _absorb_EndScale, _absorb_ScaleCurve.Evaluate(t)));
        if (elapsed >= absorbTime) {
            // The icon is parked before the event, so a listener that plays a new burst finds it
            // already reset. Flights cut short return above and raise nothing.
            p->Init();
            _onAbsorbPartial.Invoke();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void CurrencyEffector::HideAllParticle() {
    // Stopping comes first, so no waiting burst can launch absorb flights for icons parked below.
    // Such a burst never calls its callback.
    StopAllCoroutines();
    for (size_t i = 0; i < _particleList.size(); ++i) {
        if (auto* p = _particleList[i].get())
            p->Init();
        else
            engine::Debug::LogWarning(engine::Format("[CurrencyEffector - HideAllParticle] {0}'s ParticleList[{1}] is null !",
                                                     name(), static_cast<int>(i)));
    }
}

// Places the point in world space, then zeroes its anchored depth so that it stays in its parent's
// plane. Without a centre point nothing happens.
void CurrencyEffector::SetSpreadPoint_FromUI(const Vector3& worldPosition) {
    if (auto* c = _spread_CenterPoint.get()) {
        c->SetPosition(worldPosition);
        const Vector2 a = c->anchoredPosition();
        c->SetAnchoredPosition3D({a.x, a.y, 0});
    }
}

void CurrencyEffector::SetAbsorbPoint_FromUI(const Vector3& worldPosition) {
    if (auto* c = _absorb_CenterPoint.get()) {
        c->SetPosition(worldPosition);
        const Vector2 a = c->anchoredPosition();
        c->SetAnchoredPosition3D({a.x, a.y, 0});
    }
}

}  // namespace Korvane::UI
