/*
 * Runs the loading screen as one coroutine on an object that outlives the scene change. Start
 * launches Co_Start, which picks the logo layout, stores the choice in _animators and _fadeGroup,
 * and awaits Co_Loading. That routine plays and fades the logos, then spends _budget while it
 * waits for the app and the ads, with the gauge drawn from the budget. Only when it returns does
 * Co_Start fire OnLoadComplete, set the done flag, offer the ad and destroy the object.
 */
#include "appcore/Core/Loader.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/AdServiceLinks.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::Core {

namespace {
using engine::Debug;
using Korvane::BuildTools::BuildSetting;

// The constant exists for its initializer, which registers the component type during static
// initialization.
const bool g_registered = engine::RegisterComponentType<Loader>("Korvane::Core::Loader", "Loader");
}  // namespace

void Loader::LogoInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_mainLogo", _mainLogo);
    v.Field("_subLogos", _subLogos);
}

void Loader::LogoKorvaneOnly::Reflect(engine::FieldVisitor& v) {
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_korvane", _korvane);
}

void Loader::LogoWithPartner::Reflect(engine::FieldVisitor& v) {
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_korvane", _korvane);
    v.Field("_partner", _partner);
}

// The strings are the keys handed to the visitor, so renaming a member does not rename its key;
// data stored under a key must change together with it.
void Loader::Reflect(engine::FieldVisitor& v) {
    v.Field("_loadingGauge", _loadingGauge);
    v.Field("_bar", _bar);
    v.Field("_loadingMessage", _loadingMessage);
    v.Field("_loadingMessageSprites", _loadingMessageSprites);
    v.Field("_loadingMessageSprites_kr", _loadingMessageSprites_kr);
    v.Field("_loadingMessageSprites_jp", _loadingMessageSprites_jp);
    v.Field("_logoKorvaneOnly", _logoKorvaneOnly);
    v.Field("_logoWithParnter", _logoWithParnter);
}

// With start width 15, end width 415 and a budget of 4, t is 1 - 4/5 = 0.2 and the width is 95.
// The clamp keeps an overspent, negative budget at the end size.
engine::Vector2 Loader::GaugeSize(const engine::Vector2& start, const engine::Vector2& end, float budget) {
    const float t = engine::Mathf::Clamp01(1.0f - budget / LOADING_BUDGET);
    return {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t};
}

// "1.4.0" passes, "1.4.2" does not, and "1.4.x" fails because "x" does not parse. Without a dot
// the whole string is tested.
bool Loader::IsPromoVersion(const std::string& version) {
    const size_t dot = version.rfind('.');
    const std::string last = dot == std::string::npos ? version : version.substr(dot + 1);
    int32_t n = 0;
    return engine::TryParseInt(last, n) && n == 0;
}

void Loader::ResetStatics() {
    NextSceneIdx = 1;
    _isDone = false;
    // Co_Start leaves the event null after a load, so a new one is needed before anybody can
    // subscribe again.
    OnLoadComplete = std::make_unique<engine::Event<>>();
}

void Loader::OnEnable() { Debug::Log("[Korvane.Loader.OnEnable]"); }
void Loader::OnDisable() { Debug::Log("[Korvane.Loader.OnDisable]"); }

void Loader::Start() { StartCoroutine(Co_Start()); }

void Loader::Update() {
    if (!BuildSetting::IS_DEV()) return;
    // Three or more fingers open the ad test menu, and the call is made on each frame the touches
    // last.
    if (engine::Input::touchCount() >= 3) AdServiceLinks::Call(AdServiceLinks::Current().OpenAdTestMenu);
}

void Loader::OnDestroy() {
    Debug::Log("[Korvane.Loader.OnDestroy] Begin");
    // Development builds leave here, so the analytics event and the "End" line belong to release
    // builds.
    if (BuildSetting::IS_DEV()) return;
    const std::string version = engine::Application::version();
    if (!IsPromoVersion(version)) {
        AnalyticsV2::CustomEventStringParams params{{"version", version}};
        AnalyticsV2::AnalyticsSender::CustomEvent().Send("last_promo_fail", &params);
    }
    Debug::Log("[Korvane.Loader.OnDestroy] End");
}

engine::Routine Loader::Co_Start() {
    Debug::Log("[Korvane.Loader.Start] Begin");
    // Co_Loading loads another scene while this coroutine is still running, so the object must be
    // kept across the load.
    engine::GameObject::DontDestroyOnLoad(gameObject());

    auto setAlpha = [](const engine::Ref<engine::CanvasGroup>& group, float alpha) {
        if (group) group->alpha = alpha;
    };
    _animators.clear();
    // The cast gives null both for an absent logo and for an asset that is not a sprite; either
    // way the maker's logo is shown alone.
    auto partner = std::dynamic_pointer_cast<engine::Sprite>(BuildSetting::PartnerLogo());
    if (!partner) {
        setAlpha(_logoKorvaneOnly._canvasGroup, 1);
        setAlpha(_logoWithParnter._canvasGroup, 0);
        _animators.push_back(_logoKorvaneOnly._korvane._animator);
        _fadeGroup = _logoKorvaneOnly._canvasGroup;
    } else {
        setAlpha(_logoKorvaneOnly._canvasGroup, 0);
        setAlpha(_logoWithParnter._canvasGroup, 1);
        auto setPicture = [&partner](const engine::Ref<engine::Image>& image) {
            if (!image) return;
            image->SetSprite(partner);
            image->SetNativeSize();
        };
        setPicture(_logoWithParnter._partner._mainLogo);
        for (auto& sub : _logoWithParnter._partner._subLogos) setPicture(sub);
        _animators.push_back(_logoWithParnter._korvane._animator);
        _animators.push_back(_logoWithParnter._partner._animator);
        // _animators and _fadeGroup are how the chosen layout reaches Co_Loading, which does not
        // look at the partner again.
        _fadeGroup = _logoWithParnter._canvasGroup;
    }

    Debug::Log("[Korvane.Loader.Start] Proc Co_Loading");
    co_await Co_Loading();

    Debug::Log("[Korvane.Loader.Start] Invoke onload complete");
    // Handlers run before _isDone is set, so IsDone() still answers false inside them.
    if (OnLoadComplete) {
        OnLoadComplete->Invoke();
        OnLoadComplete->Clear();
        OnLoadComplete.reset();
    }

    Debug::Log("[Korvane.Loader.Start] isDone TRUE");
    _isDone = true;

    ShowAppOpenAdIfAvailable();
    engine::Object::Destroy(gameObject());
    Debug::Log("[Korvane.Loader.Start] End");
}

// Null when the gauge is unset or its transform is not a RectTransform; callers test for it and
// loading goes on without a gauge.
engine::RectTransform* Loader::Gauge() const {
    return _loadingGauge ? dynamic_cast<engine::RectTransform*>(_loadingGauge->transform()) : nullptr;
}

void Loader::UpdateGauge() {
    if (auto* gauge = Gauge()) gauge->SetSizeDelta(GaugeSize(_gaugeStart, _gaugeEnd, _budget));
}

engine::Routine Loader::Co_Loading() {
    Debug::Log("[Korvane.Loader.CO_Loading] Begin");
    _budget = LOADING_BUDGET;
    if (auto* gauge = Gauge()) {
        // The size set in the scene is the full gauge. It must be read before the first
        // UpdateGauge overwrites it; the start keeps its height and changes only the width.
        const engine::Vector2 size = gauge->sizeDelta();
        _gaugeStart = {GAUGE_START_WIDTH, size.y};
        _gaugeEnd = size;
    }
    co_await engine::NextFrame();

    Debug::Log("[Korvane.Loader.CO_Loading] Proc. UI Directing");
    for (auto& animator : _animators)
        if (animator) animator->Play(LOGO_STATE);
    co_await engine::WaitForSeconds(LOGO_SECONDS);

    Debug::Log("[Korvane.Loader.CO_Loading] Proc. UI Alpha Directing");
    float p = 0;
    float diagnostic = 5;
    // The fade takes one second of scaled time, so p stands still at a timescale of 0. The
    // diagnostic counter uses unscaled time and starts at 5, so it logs on the first pass and then
    // about every five real seconds, even while the fade is held.
    while (p <= 1) {
        if (diagnostic >= 5) {
            diagnostic -= 5;
            Debug::Log(engine::Format("[Korvane.Loader.Co_Loading.DirectingWhile] timescale: {0}",
                                      engine::Time::timeScale()));
        }
        diagnostic += engine::Time::unscaledDeltaTime();
        p += engine::Time::deltaTime();
        if (_fadeGroup) _fadeGroup->alpha = 1 - p;
        co_await engine::NextFrame();
    }

    Debug::Log("[Korvane.Loader.CO_Loading] Proc. Bar Show");
    if (_bar) _bar->SetActive(true);
    // Hidden first, so an empty picture list or a null pick leaves no message image on screen.
    if (_loadingMessage) _loadingMessage->gameObject()->SetActive(false);
    const int language = App::Language();
    const auto& pictures = language == App::LANGUAGE_JAPANESE ? _loadingMessageSprites_jp
                           : language == App::LANGUAGE_KOREAN  ? _loadingMessageSprites_kr
                                                               : _loadingMessageSprites;
    if (!pictures.empty()) {
        // The index is valid only because the upper bound is excluded: with 3 pictures the picks
        // are 0, 1 and 2.
        const auto& picked = pictures[engine::Random::Range(0, static_cast<int>(pictures.size()))];
        if (picked && _loadingMessage) {
            _loadingMessage->gameObject()->SetActive(true);
            _loadingMessage->SetSprite(picked);
        }
    }
    // The last fade step can overshoot, for example p = 1.02 gives an alpha of -0.02, so the final
    // value is set exactly.
    if (_fadeGroup) _fadeGroup->alpha = 0;

    // This wait has no time limit, because the next scene must not load before the app is ready.
    // If it takes 6 s, the budget is -1, the gauge stays full and the three loops below are
    // skipped.
    while (!App::IsInitialized()) {
        _budget -= engine::Time::deltaTime();
        UpdateGauge();
        co_await engine::NextFrame();
    }

    if (auto* events = engine::EventSystem::current()) {
        // The old event system stops taking input before the next scene loads, and its object is
        // destroyed afterwards.
        events->SetEnabled(false);
        engine::SceneManager::LoadScene(NextSceneIdx);
        engine::Object::Destroy(events->gameObject());
    } else {
        engine::SceneManager::LoadScene(NextSceneIdx);
    }
    Debug::Log("[Korvane.Loader.CO_Loading] Proc. APP_OPEN_ADS");

    // Both ad waits share what the app wait left over. With 3.5 s left and an app-open ad that
    // arrives after 2 s, the interstitial gets at most 1.5 s.
    while (!AdServiceLinks::Ask(AdServiceLinks::Current().IsAppOpenAdAvailable) && _budget > 0) {
        _budget -= engine::Time::deltaTime();
        UpdateGauge();
        co_await engine::NextFrame();
    }
    Debug::Log("[Korvane.Loader.CO_Loading] Proc. AD_MONETIZATION");

    while (!AdServiceLinks::Ask(AdServiceLinks::Current().IsInterstitialReady) && _budget > 0) {
        _budget -= engine::Time::deltaTime();
        UpdateGauge();
        co_await engine::NextFrame();
    }

    Debug::Log("[Korvane.Loader.CO_Loading] Proc. finish timer");
    while (_budget > 0) {
        // The rest runs off at five times the speed, so 2 s of budget fill the gauge in 0.4 s.
        _budget -= engine::Time::deltaTime() * DRAIN_SPEED;
        UpdateGauge();
        co_await engine::NextFrame();
    }
    // Sets the exact end size and gives it one frame before Co_Start goes on to remove the screen.
    if (auto* gauge = Gauge()) gauge->SetSizeDelta(_gaugeEnd);
    co_await engine::NextFrame();
    Debug::Log("[Korvane.Loader.CO_Loading] End.");
}

void Loader::ShowAppOpenAdIfAvailable() {
    // Either condition is enough to go on: a stage of 2 or more, or the open-ads flag being on.
    if (User::Stage() <= 1 && !User::IsOnOpenAppAds()) {
        Debug::Log("[Korvane.Loader.ShowAppOpenAdIfAvailable] return. Invalid stage or Off open app ads");
        return;
    }
    auto aoa = Korvane::Statics::DataBase::Get<Korvane::Statics::RemoteConfig>("AOA_ENABLE");
    // Only the value "0" switches the ad off; an absent config row or any other value lets it
    // through.
    if (aoa && aoa->value == "0") {
        Debug::Log("[Korvane.Loader.ShowAppOpenAdIfAvailable] return. Disabled A/B value");
        return;
    }
    Debug::Log("[Korvane.Loader.ShowAppOpenAdIfAvailable] Try show.");
    AdServiceLinks::Call(AdServiceLinks::Current().ShowAppOpenAdIfAvailable);
}

}  // namespace Korvane::Core
