/*
 * Runs a loading overlay with two faces, a turning busy icon and a fading full cover, behind
 * static calls that build it on demand. The facade's show and hide calls first go through
 * SimpleLoading::Init and then forward to the one view. The view keeps a visibility flag and a
 * coroutine handle for each face, and the full cover's flag blocks changes to the icon. A callback
 * given to a full-cover fade is held in the view and run either by Co_Fade at its end or by
 * EndFullTransition when another fade cuts in.
 */
#include "toolkit/Util/SimpleLoading.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Korvane::Util {

ENGINE_REGISTER_SETTINGS(SimpleLoadingSettings, "Korvane::Util::SimpleLoadingSettings");
ENGINE_REGISTER_COMPONENT(SimpleLoadingView, "Korvane::Util::SimpleLoadingView");

namespace {
// The bool exists so that the registration call runs during static initialization.
const bool kStyleNames = engine::RegisterEnumNames<SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle>(
    {{"Rotation", SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle::Rotation},
     {"HeartBeat", SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle::HeartBeat}});

// The busy icon when neither the settings nor the template give one.
std::shared_ptr<engine::Sprite> GeneratedRing() {
    // Made once and shared, so the icon and the track behind it can show the same sprite object.
    static std::shared_ptr<engine::Sprite> ring = engine::Sprite::RingSprite(128, 16);
    return ring;
}
}  // namespace

void SimpleLoadingSettings::FullOfScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("DimdColor", DimdColor);
    v.Field("Thumbnail", Thumbnail);
    v.Field("Duration_show", Duration_show);
    v.Field("Duration_hide", Duration_hide);
}

void SimpleLoadingSettings::PartsOfScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("DimdColor", DimdColor);
    v.Field("LoadingIcon", LoadingIcon);
    v.Field("DirectingStyle", DirectingStyle);
    v.Field("DirectingSpeed", DirectingSpeed);
}

// The quoted names are what the visitor receives, so renaming a member leaves them as they are,
// while editing a string changes the field's name.
void SimpleLoadingSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("_fullOfScreen", _fullOfScreen);
    v.Field("_partsOfScreen", _partsOfScreen);
}

// ---------------------------------------------------------------- view

void SimpleLoadingView::ScreenInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("Self", Self);
    v.Field("CanvasGroup", CanvasGroup);
    v.Field("Dimd", Dimd);
    v.Field("Thumbnail", Thumbnail);
    v.Field("ThumbnailRtf", ThumbnailRtf);
}

void SimpleLoadingView::Reflect(engine::FieldVisitor& v) {
    v.Field("_fullOfScreen", _fullOfScreen);
    v.Field("_partsOfScreen", _partsOfScreen);
    v.Field("_partsOfScreenIconTrack", _partsOfScreenIconTrack);
}

// Null settings are replaced by a default object, which lets the lines below read both blocks
// without a check.
void SimpleLoadingView::Init(std::shared_ptr<SimpleLoadingSettings> settings) {
    _settings = settings ? std::move(settings) : std::make_shared<SimpleLoadingSettings>();
    const auto& full = _settings->FullOfScreenInfo();
    const auto& parts = _settings->PartsOfScreenInfo();

    // ShowFullOfScreen starts its fade from the current alpha, so the first one needs a 0 here to
    // begin from clear.
    if (auto* cg = _fullOfScreen.CanvasGroup.get()) cg->alpha = 0;
    if (auto* thumb = _fullOfScreen.Thumbnail.get()) {
        thumb->SetSprite(full.Thumbnail);
        // With no picture in the settings the image object is switched off rather than left
        // drawing without a sprite.
        thumb->gameObject()->SetActive(full.Thumbnail != nullptr);
    }
    if (auto* dim = _fullOfScreen.Dimd.get()) dim->SetColor(full.DimdColor);
    if (auto* self = _fullOfScreen.Self.get()) self->SetActive(false);

    if (auto* dim = _partsOfScreen.Dimd.get()) dim->SetColor(parts.DimdColor);
    if (auto* icon = _partsOfScreen.Thumbnail.get()) {
        // The settings' icon wins, then the sprite the template already carries, then the
        // generated ring.
        if (parts.LoadingIcon)
            icon->SetSprite(parts.LoadingIcon);
        else if (!icon->sprite())
            icon->SetSprite(GeneratedRing());
    }
    if (auto* track = _partsOfScreenIconTrack.get(); track && !track->sprite()) track->SetSprite(GeneratedRing());
    if (auto* self = _partsOfScreen.Self.get()) self->SetActive(false);
}

void SimpleLoadingView::ShowPartsOfScreen() {
    // A repeated show leaves the turning icon alone instead of snapping it back to angle 0.
    if (IsVisibleFullOfScreen || IsVisiblePartsOfScreen) return;
    IsVisiblePartsOfScreen = true;
    if (auto* self = _partsOfScreen.Self.get()) self->SetActive(true);
    // Hiding stops the rotation wherever it was, so the angle and the icon's transform are both
    // put back before the next run.
    _rotZ_partsOfScreenIcon = 0;
    if (auto* rtf = _partsOfScreen.ThumbnailRtf.get()) {
        rtf->SetLocalScale(engine::Vector3::one());
        rtf->SetLocalRotation(engine::Quaternion::identity());
    }
    if (_coPartsOfScreen.IsRunning()) StopCoroutine(_coPartsOfScreen);
    // The style is picked once per show; a change of style in the settings takes effect at the
    // next one.
    const auto style = _settings ? _settings->PartsOfScreenInfo().DirectingStyle
                                 : SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle::Rotation;
    _coPartsOfScreen = StartCoroutine(style == SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle::HeartBeat
                                          ? Co_HeartBeat()
                                          : Co_Rotation());
}

void SimpleLoadingView::HidePartsOfScreen() {
    // ShowFullOfScreen relies on this check passing, which is why it calls here before it raises
    // its own flag.
    if (IsVisibleFullOfScreen || !IsVisiblePartsOfScreen) return;
    IsVisiblePartsOfScreen = false;
    if (_coPartsOfScreen.IsRunning()) StopCoroutine(_coPartsOfScreen);
    _coPartsOfScreen.reset();
    if (auto* self = _partsOfScreen.Self.get()) self->SetActive(false);
}

// Never ends by itself: HidePartsOfScreen stops it. The speed is read again each frame, so it can
// change while the icon turns.
engine::Routine SimpleLoadingView::Co_Rotation() {
    while (true) {
        const float speed = _settings ? _settings->PartsOfScreenInfo().DirectingSpeed : 1.0f;
        // At speed 1 a 0.02 s frame takes off 7.2 degrees. From -355 that gives -362.2, which the
        // wrap below turns into -2.2.
        _rotZ_partsOfScreenIcon -= engine::Time::deltaTime() * speed * 360.0f;
        while (_rotZ_partsOfScreenIcon < -360.0f) _rotZ_partsOfScreenIcon += 360.0f;
        if (auto* rtf = _partsOfScreen.ThumbnailRtf.get())
            rtf->SetLocalRotation(engine::Quaternion::Euler(0, 0, _rotZ_partsOfScreenIcon));
        co_await engine::NextFrame();
    }
}

engine::Routine SimpleLoadingView::Co_HeartBeat() { co_await engine::NextFrame(); }

// Cuts a running fade short and runs the callback that was waiting for it, so an interrupted
// caller is still told.
void SimpleLoadingView::EndFullTransition() {
    if (_coFullOfScreen.IsRunning()) StopCoroutine(_coFullOfScreen);
    _coFullOfScreen.reset();
    // The member is emptied before the call, so the same callback cannot run a second time.
    if (Callback done = std::exchange(_doneCallback_fullOfScreen, nullptr)) done();
}

void SimpleLoadingView::ShowFullOfScreen(Callback doneCallback) {
    // Must come before the flag is set, since HidePartsOfScreen does nothing while the full cover
    // counts as visible.
    HidePartsOfScreen();
    // Already shown or still fading in: the new callback runs at once and does not wait for the
    // fade.
    if (IsVisibleFullOfScreen) {
        if (doneCallback) doneCallback();
        return;
    }
    IsVisibleFullOfScreen = true;
    // Settles an unfinished fade-out first; storing the new callback before this would overwrite
    // the old one unrun.
    EndFullTransition();
    if (auto* self = _fullOfScreen.Self.get()) self->SetActive(true);
    _doneCallback_fullOfScreen = std::move(doneCallback);
    // Starting from the present alpha avoids a jump. A fade-out cut at 0.4 goes from 0.4 to 1,
    // still over the whole Duration_show.
    const float from = _fullOfScreen.CanvasGroup ? _fullOfScreen.CanvasGroup->alpha : 0.0f;
    _coFullOfScreen = StartCoroutine(Co_Fade(from, 1, _settings ? _settings->FullOfScreenInfo().Duration_show : 0.25f));
}

void SimpleLoadingView::HideFullOfScreen(Callback doneCallback) {
    if (!IsVisibleFullOfScreen) {
        if (doneCallback) doneCallback();
        return;
    }
    // Drops at the start of the fade-out, so the cover reports itself hidden, and the busy icon
    // may be shown, while it is still fading.
    IsVisibleFullOfScreen = false;
    EndFullTransition();
    _doneCallback_fullOfScreen = std::move(doneCallback);
    const float from = _fullOfScreen.CanvasGroup ? _fullOfScreen.CanvasGroup->alpha : 1.0f;
    _coFullOfScreen = StartCoroutine(Co_Fade(from, 0, _settings ? _settings->FullOfScreenInfo().Duration_hide : 0.25f));
}

engine::Routine SimpleLoadingView::Co_Fade(float from, float to, float duration) {
    float elapsed = 0;
    // A duration of 0 skips the loop, and with it the division, and goes straight to the final
    // alpha.
    while (elapsed < duration) {
        // Fading 1 to 0 over 0.25 s, at 0.1 s elapsed: 1 + 0.4 * -1 = 0.6.
        if (auto* cg = _fullOfScreen.CanvasGroup.get()) cg->alpha = from + elapsed / duration * (to - from);
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (auto* cg = _fullOfScreen.CanvasGroup.get()) cg->alpha = to;
    // The cover's object stays active through the fade-out and is switched off only once it is
    // clear.
    if (to <= 0)
        if (auto* self = _fullOfScreen.Self.get()) self->SetActive(false);
    // Cleared before the callback: a callback may start the next fade, whose handle a later reset
    // would wipe.
    _coFullOfScreen.reset();
    if (Callback done = std::exchange(_doneCallback_fullOfScreen, nullptr)) done();
}

// ---------------------------------------------------------------- facade

void SimpleLoading::Init() {
    // Defaults are kept after a failed load, so that error is logged once and not on every call.
    if (!_settings) {
        _settings = engine::Resources::Load<SimpleLoadingSettings>(SettingsPath());
        if (!_settings) {
            _settings = std::make_shared<SimpleLoadingSettings>();
            engine::Debug::LogError("[SimpleLoading.InitSettings] 셋팅 파일을 로드하지 못했습니다.");
        }
    }
    // Nothing is stored when the view cannot be made, so each later call tries again.
    if (_view) return;
    auto tmpl = engine::Resources::Load<engine::Template>(ViewPath);
    if (!tmpl) {
        engine::Debug::LogError("[SimpleLoading.InitView] 뷰 프리팹을 로드하지 못했습니다.");
        return;
    }
    auto* view = ObjectUtil::Instantiate<SimpleLoadingView>(tmpl, nullptr);
    if (!view) {
        engine::Debug::LogError("[SimpleLoading.InitView] 뷰 생성에 실패했습니다.");
        return;
    }
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    // The view gets its settings, and is hidden, before _view lets other calls reach it.
    view->Init(_settings);
    _view = view;
}

void SimpleLoading::ShowPartsOfScreen() {
    Init();
    if (auto* v = _view.get()) v->ShowPartsOfScreen();
}

// Hiding goes through Init as well, so it too can be the call that creates the view.
void SimpleLoading::HidePartsOfScreen() {
    Init();
    if (auto* v = _view.get()) v->HidePartsOfScreen();
}

void SimpleLoading::ShowFullOfScreen(std::function<void()> doneCallback) {
    Init();
    if (auto* v = _view.get())
        v->ShowFullOfScreen(std::move(doneCallback));
    else if (doneCallback)
        doneCallback();
}

void SimpleLoading::HideFullOfScreen(std::function<void()> doneCallback) {
    Init();
    if (auto* v = _view.get())
        v->HideFullOfScreen(std::move(doneCallback));
    else if (doneCallback)
        doneCallback();
}

// These queries skip Init: asking creates nothing, and the answer is false while there is no view.
bool SimpleLoading::IsVisibleFullOfScreen() { return _view && _view->IsVisibleFullOfScreen; }
bool SimpleLoading::IsVisiblePartsOfScreen() { return _view && _view->IsVisiblePartsOfScreen; }

SimpleLoadingView* SimpleLoading::View() { return _view.get(); }

// Only drops the references; it does not destroy the view's object. The next show or hide loads
// both again.
void SimpleLoading::ResetForTests() {
    _settings.reset();
    _view.reset();
}

}  // namespace Korvane::Util
