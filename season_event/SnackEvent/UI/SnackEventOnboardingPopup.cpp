/*
 * Runs the introduction from its appearance to one of two endings. Start records acceptance, loads
 * the Snack scene and destroys the popup; close records refusal and starts a coroutine that
 * shrinks the popup along a curve towards the marker. SetCloseInfo() must have supplied a target
 * before the close button can work. The flags _started and _closing let just one ending begin, and
 * a scene change destroys the popup in either case.
 */
#include "season_event/SnackEvent/UI/SnackEventOnboardingPopup.h"

#include <algorithm>
#include <utility>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "season_event/SnackEvent/SnackEventManager.h"
#include "toolkit/Util/TransformExtensions.h"
#include "toolkit/Util/VectorExtensions.h"

namespace Ashgrove::SeasonEvent::SnackEvent::UI {

ENGINE_REGISTER_COMPONENT(SnackEventOnboardingPopup, "Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventOnboardingPopup");

namespace {
using Korvane::Tidewell::Analytics::AnalyticsHelper;

constexpr const char* kMarkerName = "OnboardingFlyTarget";

std::string PointText(const engine::Vector3& p) { return engine::Format("({0:F2}, {1:F2}, {2:F2})", p.x, p.y, p.z); }
}  // namespace

void SnackEventOnboardingPopup_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_Start", BTN_Start);
    v.Field("BTN_Close", BTN_Close);
    v.Field("IMG_BtnStartPriceBg", IMG_BtnStartPriceBg);
    v.Field("TMP_EventDate", TMP_EventDate);
    v.Field("TMP_BtnStartCaption", TMP_BtnStartCaption);
}

void SnackEventOnboardingPopup::Reflect(engine::FieldVisitor& v) {
    SnackEventOnboardingPopup_Base::Reflect(v);
    v.Field("_showHideDirector", _showHideDirector);
    v.Field("_bg", _bg);
    v.Field("_closeTime", _closeTime);
    v.Field("_closeBezierOffset", _closeBezierOffset);
}

// The year is left out: 20 December to 5 January gives "12.20 ~ 01.05".
std::string SnackEventOnboardingPopup::EventDateText(const engine::DateTime& start, const engine::DateTime& end) {
    return engine::Format("{0:D2}.{1:D2} ~ {2:D2}.{3:D2}", start.Month(), start.Day(), end.Month(), end.Day());
}

void SnackEventOnboardingPopup::Start() {
    SceneChangeHelper::AddListner(this, &SnackEventOnboardingPopup::OnSceneChange);
    if (auto* director = _showHideDirector.get()) director->Show(nullptr);
    auto& snack = SnackEventManager::Instance();
    if (engine::TMP_Text* label = TMP_EventDate.get())
        label->SetText(EventDateText(snack.EventStartDate(), snack.EventEndDate()));
}

// Undoes the registration made in Start(), so that no later scene change calls a destroyed popup.
void SnackEventOnboardingPopup::OnDestroy() {
    SceneChangeHelper::RemoveListner(this, &SnackEventOnboardingPopup::OnSceneChange);
}

void SnackEventOnboardingPopup::OnSceneChange() { engine::Object::Destroy(gameObject()); }

void SnackEventOnboardingPopup::SetCloseInfo(engine::Transform* targetTF, Callback onClose) {
    if (!targetTF) {
        engine::Debug::LogError("SnackEventOnboardingPopup.Init 닫기 연출에 목표 Transform이 null입니다.");
        return;
    }
    // The lobby hands over its Snack button itself; stretching that would tear up the bar's
    // layout, so a marker child is stretched over it instead and flown to.
    engine::Transform* marker = nullptr;
    // A marker left by an earlier popup on the same button is reused, so repeated introductions
    // don't pile up children.
    for (engine::Transform* child : targetTF->children())
        if (child && child->gameObject()->name() == kMarkerName) marker = child;
    if (!marker) {
        // The marker gets a RectTransform only under a RectTransform target; under a plain
        // Transform it simply sits at the local origin.
        const bool rect = dynamic_cast<engine::RectTransform*>(targetTF) != nullptr;
        engine::GameObject* go = rect ? engine::GameObject::CreateWith<engine::RectTransform>(kMarkerName, targetTF)
                                      : engine::GameObject::Create(kMarkerName, targetTF);
        marker = go->transform();
        marker->SetLocalPosition({0, 0, 0});
    }
    // Applied to a reused marker as well, which restores its stretch.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(marker)) Korvane::Util::TransformExtensions::SetFullStretch(rect);
    _targetTF = marker;
    _onClose = std::move(onClose);
}

void SnackEventOnboardingPopup::OnButtonEvent(engine::Button* button) {
    // A press after the first choice (during the fly-away) changes nothing.
    if (!button || _closing || _started) return;
    if (button == BTN_Start.get()) {
        // Set before the scene load is requested, so a further press is ignored from here on.
        _started = true;
        UserData::Onboarding_Accepted = true;
        AnalyticsHelper::SendCustomEventCloseEventOnboardingPopup(true);
        SceneChangeHelper::LoadScene(EGameMode::Snack);
        engine::Object::Destroy(gameObject());
    } else if (button == BTN_Close.get()) {
        // Returns before _closing is set or anything is recorded, so the start button still works
        // when no target was given.
        if (!_targetTF) return;
        _closing = true;
        UserData::Onboarding_Accepted = false;
        AnalyticsHelper::SendCustomEventCloseEventOnboardingPopup(false);
        StartCoroutine(Co_ClosePopup());
    }
}

// Start and end points are read once, before the first wait: a target that moves during the flight
// isn't followed.
engine::Routine SnackEventOnboardingPopup::Co_ClosePopup() {
    if (engine::Image* bg = _bg.get()) bg->SetColor(engine::Color(0, 0, 0, 0));
    engine::Transform* self = transform();
    engine::Vector3 start = self->position();
    // Depth is flattened at both ends, so the whole flight stays in the plane z = 0.
    start.z = 0;
    // If the target is gone by now, the end stays at the start and the popup shrinks around its
    // own place.
    engine::Vector3 end = start;
    if (engine::Transform* target = _targetTF.get()) end = target->position();
    end.z = 0;
    engine::Vector3 middle = (start + end) * 0.5f;
    // Raises the control point above the midpoint: with end heights 0 and 4 and an offset of 2, it
    // lies at 2 + 2 = 4.
    middle.y += _closeBezierOffset;
    const engine::Vector3 startScale = self->localScale();
    const engine::Vector3 endScale(0, 0, 0);
    engine::Debug::Log(engine::Format("{0} {1} {2}", PointText(start), PointText(middle), PointText(end)));
    float elapsed = 0;
    // Waits one frame before counting, so the time of the frame in which the button was pressed
    // isn't added.
    co_await engine::NextFrame();
    while (true) {
        elapsed += engine::Time::deltaTime();
        // A close time of zero or less gives t = 1 at once, which avoids the division and ends the
        // flight in a single step.
        const float t = _closeTime > 0 ? elapsed / _closeTime : 1.0f;
        // Clamped, unlike the position: with a close time of 1 and 1.02 elapsed, an unclamped
        // scale would turn slightly negative and mirror the popup.
        self->SetLocalScale(startScale + (endScale - startScale) * std::clamp(t, 0.0f, 1.0f));
        // Not limited: the last frame may land slightly past the end.
        self->SetPosition(Korvane::Util::VectorExtensions::CalcBezier(start, middle, end, t));
        if (elapsed < _closeTime) {
            co_await engine::NextFrame();
            continue;
        }
        break;
    }
    // The member is emptied before the call, so the callback can't run twice, and it runs while
    // the popup still exists. An empty callback is skipped.
    if (Callback onClose = std::exchange(_onClose, nullptr)) onClose();
    engine::Object::Destroy(gameObject());
}

}  // namespace Ashgrove::SeasonEvent::SnackEvent::UI
