/*
 * Gathers small static helpers around a little process-wide state: a table of shader property
 * names, one scratch property block and one fallback routine host. Number texts and curve points
 * are worked out inside the call, while timed jobs hand back a tween or routine that the engine
 * advances later. The Bezier tween holds its transforms through Ref and passes its progress to the
 * point-list overloads on each update.
 */
#include "gameplay/Helper.h"

#include <algorithm>
#include <cmath>

#include "appcore/UserData.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(AniTrigger, "Ashgrove::AniTrigger");

using engine::Transform;
using engine::Vector3;

namespace {
std::vector<std::string>& PropertyNames() {
    // Built on first use, so even a static initialiser elsewhere can ask for an id. Names are only
    // appended, which keeps an id, the index of its name, valid for the whole process.
    static std::vector<std::string> names;
    return names;
}

// The routine host Helper makes for itself until the app object provides one.
struct HelperRoutineHost : engine::Behaviour {};
engine::Ref<engine::Behaviour> g_ownHost;
}  // namespace

void Helper::Init() { OutlineWidthShaderPropertyID = PropertyToID(kOutlineWidth); }

int Helper::PropertyToID(const std::string& name) {
    auto& names = PropertyNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
}

// An unknown id gives the empty string. The reference points into the table, so copy the name
// before a PropertyToID call that may add one and move the storage.
const std::string& Helper::PropertyName(int id) {
    static const std::string none;
    auto& names = PropertyNames();
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<size_t>(id)] : none;
}

void Helper::Haptic(HapticTypes type) {
    if (!UserData::IsHapticOn) return;
    _lastHapticType = type;
    engine::Haptics::Pulse(0.1f, 0.1f, 0.1f);
}

float Helper::Remap(float value, float inputMin, float inputMax, float outputMin, float outputMax) {
    // inputMin and inputMax must differ. Nothing is clamped: 15 taken from 0..10 to 0..100 gives
    // 150.
    return (value - inputMin) * (outputMax - outputMin) / (inputMax - inputMin) + outputMin;
}

std::string Helper::GetStandardValue(int targetValue) {
    if (targetValue < 1000) return std::to_string(targetValue);
    return std::to_string(targetValue / 1000) + "." + std::to_string((targetValue % 1000) / 100) + "K";
}

std::string Helper::GetRankText(int num) {
    switch (num) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

engine::Routine Helper::DelayCallRoutine(float waitTime, std::function<void()> afterAction) {
    co_await engine::WaitForSeconds(waitTime);
    if (afterAction) afterAction();
}

engine::Tween Helper::ScaleUp(Transform* target, float duration, std::function<void()> onCompleteAction) {
    if (!target) return {};
    // Read before the zeroing below, because the present scale is where the tween ends; the target
    // must therefore be at full size when this is called.
    const Vector3 origin = target->localScale();
    target->SetLocalScale(Vector3::zero());
    engine::Tween t = engine::DOScale(target, origin, duration).SetEase(engine::Ease::OutBack);
    if (onCompleteAction) t.OnComplete(std::move(onCompleteAction));
    return t;
}

void Helper::ChangeOutlineMat(engine::Renderer* targetRenerer, const engine::Color& changeColor) {
    if (!targetRenerer) return;
    // Starting from the renderer's own block keeps the other overrides already set on it.
    targetRenerer->GetPropertyBlock(_propertyBlock);
    _propertyBlock.SetColor(kOutlineColor, changeColor);
    targetRenerer->SetPropertyBlock(_propertyBlock);
}

engine::Behaviour* Helper::RoutineHost() {
    // The app's host is asked for on each call and wins once it exists; a null answer falls
    // through to our own host, which is made again if it has gone.
    if (AppRoutineHost)
        if (engine::Behaviour* b = AppRoutineHost()) return b;
    if (!g_ownHost) {
        auto* go = engine::GameObject::Create("HelperRoutineHost");
        engine::GameObject::DontDestroyOnLoad(go);
        g_ownHost = engine::Ref<engine::Behaviour>(go->AddComponent<HelperRoutineHost>());
    }
    return g_ownHost.get();
}

engine::Coroutine Helper::Absorb(engine::GameObject* mainParent, float duration, Transform* fromTarget,
                                 Transform* toTarget, std::function<void()> onStart, std::function<void()> onStop,
                                 std::function<void()> onComplete, const engine::AnimationCurve& aniCurve) {
    // The routine lerps from the current position each frame, so the curve value is a share of the
    // remaining gap, not of the whole path: two frames at 0.5 toward a still target leave a
    // quarter of the distance.
    return AbsorbWith(mainParent, duration, fromTarget, toTarget, std::move(onStart), std::move(onStop),
                      std::move(onComplete), aniCurve);
}

engine::Tween Helper::DoMoveToBezierCurve(Transform* target, float duration, bool rotate,
                                          std::function<void()> beganAction, std::function<void()> afterAction,
                                          std::vector<engine::Ref<Transform>> points) {
    if (!target) return {};
    engine::Ref<Transform> ref(target);
    // Getter and setter share this one progress value, and it must outlive the call because the
    // tween runs them later.
    auto amount = std::make_shared<float>(0.0f);
    engine::Tween t = engine::To<float>([amount] { return *amount; },
                                        [amount, ref, rotate, points = std::move(points)](float v) {
                                            *amount = v;
                                            if (Transform* tr = ref.get())
                                                tr->SetPosition(GeneralizationBezierCurve(tr, v, rotate, points));
                                        },
                                        1.0f, duration)
                          .SetTarget(target);
    if (beganAction) t.OnStart(std::move(beganAction));
    if (afterAction) t.OnComplete(std::move(afterAction));
    return t;
}

Vector3 Helper::GeneralizationBezierCurve(Transform* target, float amount, bool rotate,
                                          const std::vector<engine::Ref<Transform>>& points) {
    std::vector<Vector3> at;
    at.reserve(points.size());
    // Positions are read anew on each update, so the curve follows moving points; a point that has
    // gone is dropped and the rest form a simpler curve.
    for (const auto& p : points)
        if (p) at.push_back(p->position());
    return GeneralizationBezierCurve(target, amount, rotate, std::move(at));
}

Vector3 Helper::GeneralizationBezierCurve(Transform* target, float amount, bool rotate, std::vector<Vector3> points) {
    if (points.empty()) return target ? target->position() : Vector3::zero();
    if (points.size() == 1) return points[0];
    const float t = engine::Mathf::Clamp01(amount);
    // De Casteljau: shrink the list by lerping neighbours until two points remain.
    while (points.size() > 2) {
        // Working in place is sound because points[i + 1] still holds the old value when points[i]
        // is written. With t 0.5, x values 0, 10, 20 become 5, 15 and the final lerp gives 10.
        for (size_t i = 0; i + 1 < points.size(); ++i) points[i] = Vector3::Lerp(points[i], points[i + 1], t);
        points.pop_back();
    }
    if (rotate && target) {
        // Face the second point from where the target stands.
        const Vector3 from = target->position();
        const float dx = points[1].x - from.x;
        const float dz = points[1].z - from.z;
        // With no horizontal offset atan2 would return 0 and snap the target to yaw 0, so it keeps
        // its heading. Only yaw changes; the other two angles stay.
        if (dx != 0.0f || dz != 0.0f) {
            const Vector3 e = target->eulerAngles();
            target->SetEulerAngles({e.x, std::atan2(dx, dz) * engine::Mathf::Rad2Deg, e.z});
        }
    }
    return Vector3::Lerp(points[0], points[1], t);
}

Vector3 Helper::Parabola(const Vector3& start, const Vector3& end, float height, float t) {
    const Vector3 mid = Vector3::Lerp(start, end, t);
    // The arc adds 4h * t * (1 - t) to the straight line: nothing at either end, h at the middle,
    // and 1.5 for height 2 at t 0.25.
    const float y = 4 * height * t - 4 * height * t * t + engine::Mathf::Lerp(start.y, end.y, t);
    return {mid.x, y, mid.z};
}

}  // namespace Ashgrove
