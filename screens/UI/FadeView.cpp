/*
 * Tweens the alpha of one full-screen black image and calls back when the tween completes. The
 * view is loaded by the first call that needs it, marked to outlive scene loads and held in a
 * static reference, so later fades reuse the same image. A failed load leaves that reference
 * empty, and the next call tries the template again.
 */
#include "screens/UI/FadeView.h"

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(FadeView, "Ashgrove::UI::FadeView");

void FadeView_Base::Reflect(engine::FieldVisitor& v) { v.Field("IMG_Fade", IMG_Fade); }

FadeView* FadeView::Instance() {
    if (_instance) return _instance.get();
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<FadeView>(PATH_FADEVIEW, nullptr);
    if (!view) {
        engine::Debug::Log(std::string("FadeView ") + PATH_FADEVIEW + "에 프리팹이 없습니다.");
        return nullptr;
    }
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    _instance = view;
    return view;
}

void FadeView::DoFade(float actionDuration, bool isFadeIn, std::function<void()> callback) {
    FadeView* view = Instance();
    engine::Image* img = view ? view->IMG_Fade.get() : nullptr;
    if (!img) {
        if (callback) callback();
        return;
    }
    // The start alpha is set at once, whatever an earlier fade left: fading in goes 0 to 1, fading
    // out 1 to 0.
    img->SetColor(isFadeIn ? engine::Color(0, 0, 0, 0) : engine::Color(0, 0, 0, 1));
    engine::Tween t = engine::ToAlpha([img] { return img->color(); }, [img](engine::Color c) { img->SetColor(c); },
                                      isFadeIn ? 1.0f : 0.0f, actionDuration)
                          .SetEase(isFadeIn ? engine::Ease::Linear : engine::Ease::InExpo)
                          .SetTarget(img);
    if (callback) t.OnComplete(std::move(callback));
}

void FadeView::ResetForTests() {
    if (_instance) engine::Object::Destroy(_instance->gameObject());
    _instance = {};
}

}  // namespace Ashgrove::UI
