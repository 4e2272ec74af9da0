/*
 * Runs the popup through its four states and refreshes its tiles on each opening. Show and Hide
 * set a transitional state and start the director's transition, or finish at once when there is no
 * director. OnShown and OnHidden complete the step if the state is still the transitional one they
 * expect. Init has to come first, since it fills _itemViews through the subclass's OnInit.
 */
#include "screens/Shop/UI/ShopView.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/SoundManager.h"
#include "screens/PopupHelper.h"

namespace Ashgrove::Shop::UI {

ENGINE_REGISTER_COMPONENT(SnackShopView, "Ashgrove::Shop::UI::SnackShopView");
ENGINE_REGISTER_COMPONENT(ChristmasShopView, "Ashgrove::Shop::UI::ChristmasShopView");

void ShopView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_Close", BTN_Close);
    v.Field("SR_Contents", SR_Contents);
}

void ShopView::Reflect(engine::FieldVisitor& v) {
    ShopView_Base::Reflect(v);
    v.Field("_showHideDirector", _showHideDirector);
    v.Field("_curveOfScrollDirecting", _curveOfScrollDirecting);
    v.Field("_eventCurrencyScrollNormalPos", _eventCurrencyScrollNormalPos);
}

void ShopView::Init(std::shared_ptr<ShopViewContext> context) {
    if (!context) {
        engine::Debug::LogError("[ShopView.Init] context 가 null 입니다.");
        return;
    }
    // Stored before OnInit because the tiles keep a raw pointer to the context, and this
    // shared_ptr keeps it alive for them.
    _context = std::move(context);
    _lockedButtons = false;
    _state = EState::Hidden;
    // The first opening then fades in from nothing.
    if (auto* director = _showHideDirector.get()) director->Hide(nullptr, true);
    OnInit(*_context);
}

// Momentum is stopped before the switch, so the list does not drift on through a transition.
void ShopView::SetScrollEnabled(bool on) {
    if (engine::ScrollRect* scroll = SR_Contents.get()) {
        scroll->StopMovement();
        scroll->SetEnabled(on);
    }
}

void ShopView::Show(bool isShowingLocationOfCurrency, Callback onHideCallback) {
    if (_state == EState::Shown || _state == EState::Opening) {
        engine::Debug::LogError("[ShopView.Show] 이미 보여지고 있습니다.");
        if (onHideCallback) onHideCallback();
        return;
    }
    _onHideCallback = std::move(onHideCallback);
    _lockedButtons = false;
    _state = EState::Opening;
    gameObject()->SetActive(true);
    PopupHelper::Invoke(true);
    SetScrollEnabled(false);
    // Refreshed before the transition starts, so the popup appears with current counts.
    for (const ItemViewSlot& slot : _itemViews)
        if (IShopItemView* item = slot.get()) item->Refresh();
    // The transition may end after the popup is destroyed; the handle then yields null and nothing
    // is called.
    engine::Ref<ShopView> self(this);
    auto opened = [self, isShowingLocationOfCurrency] {
        if (ShopView* view = self.get()) view->OnShown(isShowingLocationOfCurrency);
    };
    if (auto* director = _showHideDirector.get())
        director->Show(opened);
    else
        opened();
}

void ShopView::OnShown(bool isShowingLocationOfCurrency) {
    // A close pressed during the opening interrupts it: that transition's end is not an opening.
    if (_state != EState::Opening) return;
    engine::ScrollRect* scroll = SR_Contents.get();
    // With the default target of 0, a list already at 0 has nowhere to go, so no scroll is
    // started.
    if (scroll && isShowingLocationOfCurrency && scroll->verticalNormalizedPosition() > 0)
        _coScrollToCurrencyLocation = StartCoroutine(Co_ScrollToCurrencyLocation());
    if (scroll) scroll->SetEnabled(true);
    _state = EState::Shown;
}

// Eases the list from its current position b to the target e. With b = 1 and e = 0, a curve value
// of 0.25 puts it at 1 + 0.25 * (0 - 1) = 0.75. The scroll reference is fetched again after each
// wait, as it may be gone by then.
engine::Routine ShopView::Co_ScrollToCurrencyLocation() {
    engine::ScrollRect* scroll = SR_Contents.get();
    if (!scroll) co_return;
    const float b = scroll->verticalNormalizedPosition();
    const float e = _eventCurrencyScrollNormalPos;
    float t = 0;
    while (t < kScrollDuration) {
        if (engine::ScrollRect* s = SR_Contents.get()) {
            // Scrolling is enabled by now, so leftover momentum would pull against the position
            // set here.
            s->StopMovement();
            s->SetVerticalNormalizedPosition(b + _curveOfScrollDirecting.Evaluate(t / kScrollDuration) * (e - b));
        }
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop leaves once t reaches kScrollDuration without drawing that last step, so the exact
    // target is set here.
    if (engine::ScrollRect* s = SR_Contents.get()) {
        s->StopMovement();
        s->SetVerticalNormalizedPosition(e);
    }
}

void ShopView::Hide() {
    if (_state != EState::Shown && _state != EState::Opening) return;
    // Set before the transition starts: without a director closed() runs inside this call, and
    // OnHidden accepts nothing but Closing.
    _state = EState::Closing;
    // A scroll still running would keep moving the list while the popup closes.
    if (_coScrollToCurrencyLocation.IsRunning()) StopCoroutine(_coScrollToCurrencyLocation);
    _coScrollToCurrencyLocation.reset();
    SetScrollEnabled(false);
    engine::Ref<ShopView> self(this);
    auto closed = [self] {
        if (ShopView* view = self.get()) view->OnHidden();
    };
    if (auto* director = _showHideDirector.get())
        director->Hide(closed);
    else
        closed();
}

void ShopView::OnHidden() {
    if (_state != EState::Closing) return;
    _state = EState::Hidden;
    gameObject()->SetActive(false);
    PopupHelper::Invoke(false);
    // Runs last, with the popup hidden and the member already emptied, so the callback may open
    // the popup again and store a new callback.
    if (Callback onHide = std::exchange(_onHideCallback, nullptr)) onHide();
}

void ShopView::OnButtonEvent(engine::Button* button) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
    if (!button) return;
    // The lock holds until the next Show, so a double press closes once.
    if (button == BTN_Close.get() && !_lockedButtons) {
        _lockedButtons = true;
        Hide();
    }
}

void SnackShopView::Reflect(engine::FieldVisitor& v) {
    ShopView::Reflect(v);
    v.Field("_appleGroupView", _appleGroupView);
}

void SnackShopView::OnInit(ShopViewContext& context) {
    // Cleared first so that a repeated Init does not list the group twice, which would refresh it
    // twice per opening.
    _itemViews.clear();
    if (AppleGroupView* group = _appleGroupView.get()) {
        _itemViews.push_back(Slot(group));
        group->Init(&context);
    }
}

void ChristmasShopView::Reflect(engine::FieldVisitor& v) {
    ShopView::Reflect(v);
    v.Field("_appleGroupView", _appleGroupView);
}

void ChristmasShopView::OnInit(ShopViewContext& context) {
    _itemViews.clear();
    if (AppleGroupView* group = _appleGroupView.get()) {
        _itemViews.push_back(Slot(group));
        group->Init(&context);
    }
}

}  // namespace Ashgrove::Shop::UI
