/*
 * Shows short text notices through three layers: static functions create the view on demand and
 * hand it the message, the view passes it to its item, and the item runs a coroutine that fades
 * in, waits, fades out and calls back. The settings and the view are static, so all callers share
 * one notice slot. The item keeps a single coroutine handle, which is how a new message finds and
 * stops the previous one. Unset references in the view or the item are skipped without a log.
 */
#include "toolkit/Util/STM/SimpleToastMessage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Korvane::Util::STM {

ENGINE_REGISTER_SETTINGS(SimpleToastMessageSettings, "Korvane::Util::STM::SimpleToastMessageSettings");
ENGINE_REGISTER_COMPONENT(SimpleToastMessageView, "Korvane::Util::STM::SimpleToastMessageView");
ENGINE_REGISTER_COMPONENT(SimpleToastMessageItemView, "Korvane::Util::STM::SimpleToastMessageItemView");

// The quoted names are what a visitor sees and are separate from the members: renaming a member
// does not rename its field.
void SimpleToastMessageSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("_bgSprite", _bgSprite);
    v.Field("_bgColor", _bgColor);
    v.Field("_posOffset", _posOffset);
    v.Field("_fontAsset", _fontAsset);
    v.Field("_fontMaterial", _fontMaterial);
    v.Field("_sortingOrder", _sortingOrder);
}

// ---------------------------------------------------------------- item view

void SimpleToastMessageItemView::Reflect(engine::FieldVisitor& v) {
    v.Field("_imageBg", _imageBg);
    v.Field("_tmpMessage", _tmpMessage);
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_curve", _curve);
    v.Field("_rtfSelf", _rtfSelf);
}

void SimpleToastMessageItemView::Init(std::shared_ptr<engine::Sprite> bgSprite, const engine::Color& bgColor,
                                      std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material) {
    // A null sprite leaves the image's current one in place, while the colour is applied either
    // way.
    if (auto* bg = _imageBg.get()) {
        if (bgSprite) bg->SetSprite(std::move(bgSprite));
        bg->SetColor(bgColor);
    }
    SetFont(std::move(font), std::move(material));
}

void SimpleToastMessageItemView::SetFont(std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material) {
    _font = std::move(font);
    // Only the material reaches the label. A null material is assigned too and replaces the former
    // one.
    if (auto* text = _tmpMessage.get()) text->material = std::move(material);
}

void SimpleToastMessageItemView::Show(const std::string& message, Callback doneCallback) {
    if (auto* text = _tmpMessage.get()) text->SetText(message);
    // The old routine must stop before the next one starts, or both would keep writing position
    // and alpha through Place.
    if (_coShow.IsRunning()) StopCoroutine(_coShow);
    _coShow.reset();
    _coShow = StartCoroutine(Co_Show(std::move(doneCallback)));
}

void SimpleToastMessageItemView::Place(const engine::Vector2& pos, float alpha) {
    if (auto* rtf = _rtfSelf.get()) rtf->SetAnchoredPosition(pos);
    if (auto* cg = _canvasGroup.get()) cg->alpha = alpha;
}

// Position follows the curve, clamped so that it stays between the two ends, while alpha is
// linear. With frames of 0.1 s, p runs 0, 0.4, 0.8, so a fade-in has alpha 0, 0.4, 0.8 and a
// fade-out 1, 0.6, 0.2; at t = 0.3 the loop ends.
engine::Routine SimpleToastMessageItemView::Co_Fade(engine::Vector2 from, engine::Vector2 to, bool fadeIn) {
    float t = 0;
    while (t < kFadeSeconds) {
        const float p = t / kFadeSeconds;
        Place(from + (to - from) * engine::Mathf::Clamp01(_curve.Evaluate(p)), fadeIn ? p : 1 - p);
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop never draws p = 1, so this sets the exact end position and alpha whatever the frame
    // times were.
    Place(to, fadeIn ? 1.0f : 0.0f);
}

engine::Routine SimpleToastMessageItemView::Co_Show(Callback doneCallback) {
    co_await Co_Fade(engine::Vector2(0, 0), kShownPos, true);
    co_await engine::WaitForSeconds(kHoldSeconds);
    co_await Co_Fade(kShownPos, kGonePos, false);
    // The handle is cleared before the callback, so IsShowing is already false there and a Show
    // made from inside it does not try to stop this routine. Clearing afterwards would wipe the
    // handle of the notice just started.
    _coShow.reset();
    if (doneCallback) doneCallback();
}

// ---------------------------------------------------------------- view

void SimpleToastMessageView::Reflect(engine::FieldVisitor& v) {
    v.Field("_rtfAlign", _rtfAlign);
    v.Field("_itemView", _itemView);
}

engine::Canvas* SimpleToastMessageView::Canvas() {
    // The nearest match wins: this object, then its parents, then its children. A hit is cached; a
    // failed search is repeated on the next call.
    if (!_canvas) {
        engine::Canvas* c = GetComponent<engine::Canvas>();
        if (!c) c = GetComponentInParent<engine::Canvas>(true);
        if (!c) c = GetComponentInChildren<engine::Canvas>(true);
        _canvas = c;
    }
    return _canvas.get();
}

void SimpleToastMessageView::Init(const engine::Vector2& offset, std::shared_ptr<engine::Sprite> bgSprite,
                                  const engine::Color& bgColor, std::shared_ptr<engine::Asset> font,
                                  std::shared_ptr<engine::Asset> material) {
    if (auto* align = _rtfAlign.get()) {
        // The starting position is recorded once, so a repeated Init does not add up offsets: from
        // y = 100 with an offset of 10, a second call gives 110 again, not 120.
        if (!_orgAlignPos) _orgAlignPos = align->anchoredPosition();
        align->SetAnchoredPosition(*_orgAlignPos + offset);
    }
    if (auto* item = _itemView.get()) item->Init(std::move(bgSprite), bgColor, std::move(font), std::move(material));
}

void SimpleToastMessageView::SetSortingOrder(int order) {
    if (auto* c = Canvas()) c->SetSortingOrder(order);
}

void SimpleToastMessageView::Show(const std::string& message, std::function<void()> callback) {
    if (auto* item = _itemView.get()) item->Show(message, std::move(callback));
}

void SimpleToastMessageView::SetFont(std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material) {
    if (auto* item = _itemView.get()) item->SetFont(std::move(font), std::move(material));
}

// ---------------------------------------------------------------- facade

bool SimpleToastMessage::Init() {
    if (_view) return true;
    // Settings that loaded once are kept, so a retry after a failed view load does not load them
    // again.
    if (!_settings) {
        _settings = engine::Resources::Load<SimpleToastMessageSettings>(SimpleToastMessageSettings::ResourcePath);
        if (!_settings) {
            engine::Debug::LogError("[SimpleToastMessage.Init] 셋팅 파일을 로드하지 못했습니다.");
            return false;
        }
    }
    auto* view = ObjectUtil::LoadAndInstantiate<SimpleToastMessageView>(ViewPath, nullptr);
    if (!view) {
        engine::Debug::LogError("[SimpleToastMessage.Init] 토스트 팝업 프리팹을 로드하지 못했습니다.");
        return false;
    }
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    view->Init(_settings->PositionOffset(), _settings->BgSprite(), _settings->BgColor(), _settings->FontAsset(),
               _settings->FontMaterial());
    view->SetSortingOrder(_settings->SortingOrder());
    // Stored only after the setup above, so a failed attempt leaves _view empty and the next call
    // tries again.
    _view = view;
    return true;
}

void SimpleToastMessage::Show(const std::string& message, std::function<void()> doneCallback) {
    // Tested before Init, so an empty message does not cause the view to be created.
    if (message.empty()) return;
    if (!Init()) return;
    _view->Show(message, std::move(doneCallback));
}

void SimpleToastMessage::SetFont(std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material) {
    // Creates the view if needed, so a font set before the first notice replaces the one from the
    // settings.
    if (!Init()) return;
    _view->SetFont(std::move(font), std::move(material));
}

// Does not create the view, unlike Show and SetFont.
SimpleToastMessageView* SimpleToastMessage::View() { return _view.get(); }

void SimpleToastMessage::ResetForTests() {
    _settings.reset();
    _view.reset();
}

}  // namespace Korvane::Util::STM
