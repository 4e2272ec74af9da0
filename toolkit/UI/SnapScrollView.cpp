#include "toolkit/UI/SnapScrollView.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::UI {

ENGINE_REGISTER_COMPONENT(SnapScrollView, "Korvane::UI::SnapScrollView");

SnapScrollView::SnapScrollView() : _curve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1)) {
    horizontal = true;
    vertical = false;
}

void SnapScrollView::Reflect(engine::FieldVisitor& v) {
    engine::ScrollRect::Reflect(v);
    v.Field("HLG_Contents", HLG_Contents);
    v.Field("RTF_Item", RTF_Item);
    v.Field("_curve", _curve);
    v.Field("_snapLimitVelocity", _snapLimitVelocity);
    v.Field("_snapLimitDuration", _snapLimitDuration);
    v.Field("_snapThreshold", _snapThreshold);
    v.Field("DragLock", DragLock);
}

void SnapScrollView::Init() {
    if (IsInited) return;
    IsInited = true;
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content.get());
    _itemWidth = RTF_Item ? RTF_Item->rect().width : 0.0f;
    const engine::RectTransform* view = viewRect();
    const float viewWidth = view ? view->rect().width : 0.0f;
    _padding = (viewWidth - _itemWidth) * 0.5f;
    _spacing = HLG_Contents ? HLG_Contents->spacing : 0.0f;
    engine::Ref<SnapScrollView> self(this);
    onValueChanged.Add([self](engine::Vector2) {
        if (SnapScrollView* s = self.get()) s->OnScrollValueChanged();
    });
}

void SnapScrollView::ResetItemNormals() {
    _itemNormlas.clear();
    const engine::RectTransform* view = viewRect();
    if (!content || !view) return;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content.get());
    const float contentWidth = content->rect().width;
    const float span = contentWidth - view->rect().width;
    const float step = _itemWidth + _spacing;
    if (contentWidth - _padding <= 0) return;
    // Content no wider than the view, or no item width: a single page.
    if (span <= 0 || step <= 0) {
        _itemNormlas.push_back(0);
        return;
    }
    // Item k is centred at k * step of scroll. Only offsets the content can reach count, so the
    // side padding never adds a page past the last item; half a pixel absorbs rounding.
    for (int k = 0;; ++k) {
        const float s = static_cast<float>(k) * step;
        if (s > span + 0.5f) break;
        _itemNormlas.push_back(std::fmin(s / span, 1.0f));
    }
}

void SnapScrollView::GoItemPos(int itemIndex, bool immediate) {
    if (itemIndex < 0 || itemIndex >= TotalItemCount()) return;
    const float to = _itemNormlas[static_cast<size_t>(itemIndex)];
    StopSnap();
    if (immediate) {
        SetPositionQuiet(to);
        SetItemIndex(itemIndex);
        return;
    }
    // From the current item's position; from where the content is when that item is gone.
    const float from = ItemIndex >= 0 && ItemIndex < TotalItemCount() ? _itemNormlas[static_cast<size_t>(ItemIndex)]
                                                                      : horizontalNormalizedPosition();
    TrackMove(StartCoroutine(Co_Move(from, to, MOVE_DURATION, itemIndex, false)));
}

void SnapScrollView::TrackMove(engine::Coroutine move) {
    // A move with no time to take is over already, and what its end started is the one to track.
    if (move.IsRunning()) _coSnap = move;
}

void SnapScrollView::SetItemIndex(int itemIndex) {
    if (itemIndex == ItemIndex) return;
    ItemIndex = itemIndex;
    OnChangeItemIndexEvent.Invoke(itemIndex);
}

void SnapScrollView::OnBeginDrag(engine::PointerEventData& e) {
    if (DragLock) return;
    OnBeginScrollEvent.Invoke();
    _isOnDrag = true;
    _skipValueChange = false;
    StopSnap();
    engine::ScrollRect::OnBeginDrag(e);
}

void SnapScrollView::OnEndDrag(engine::PointerEventData& e) {
    // A drag that began before the lock still ends, or the view would stay held.
    if (DragLock && !_isOnDrag) return;
    _isOnDrag = false;
    engine::ScrollRect::OnEndDrag(e);
    const float v = velocity().x;
    if (-_snapThreshold <= v && v < _snapThreshold) StartSnap();
}

void SnapScrollView::OnScrollValueChanged() {
    if (_skipValueChange) {
        _skipValueChange = false;
        return;
    }
    if (_coSnap.IsRunning() || _isOnDrag) return;
    const float v = velocity().x;
    if (-_snapLimitVelocity <= v && v <= _snapLimitVelocity) StartSnap();
}

void SnapScrollView::StartSnap() {
    if (_itemNormlas.empty()) return;
    const float current = horizontalNormalizedPosition();
    size_t nearest = 0;
    for (size_t i = 1; i < _itemNormlas.size(); ++i)
        if (std::fabs(_itemNormlas[i] - current) < std::fabs(_itemNormlas[nearest] - current)) nearest = i;
    SetItemIndex(static_cast<int>(nearest));
    StopSnap();
    // The snap takes over from the scroll's own inertia.
    StopMovement();
    const int index = static_cast<int>(nearest);
    TrackMove(StartCoroutine(Co_Move(current, _itemNormlas[nearest], _snapLimitDuration, index, true)));
}

void SnapScrollView::StopSnap() {
    if (_coSnap) StopCoroutine(_coSnap);
    _coSnap.reset();
}

void SnapScrollView::SetPositionQuiet(float normalized) {
    const bool wasOnDrag = _isOnDrag;
    _isOnDrag = true;
    const engine::Vector2 before = content ? content->anchoredPosition() : engine::Vector2{};
    SetHorizontalNormalizedPosition(normalized);
    // The scroll reports the move on its next late update; that report is not a scroll to snap.
    if (content && !(content->anchoredPosition() == before)) _skipValueChange = true;
    _isOnDrag = wasOnDrag;
}

engine::Routine SnapScrollView::Co_Move(float from, float to, float duration, int itemIndex, bool isSnap) {
    float t = 0;
    while (t < duration) {
        SetHorizontalNormalizedPosition(engine::Mathf::Lerp(from, to, _curve.Evaluate(t / duration)));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    SetPositionQuiet(to);
    _coSnap.reset();
    if (isSnap) {
        OnEndedScrollEvent.Invoke();
    } else {
        SetItemIndex(itemIndex);
    }
}

void SnapScrollView::OnEnable() {
    engine::ScrollRect::OnEnable();
    _isOnDrag = false;
    _skipValueChange = false;
}

void SnapScrollView::OnDisable() {
    engine::ScrollRect::OnDisable();
    _coSnap.reset();
}

}  // namespace Korvane::UI
