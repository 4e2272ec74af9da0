#pragma once
// The event shop popup, one template per season event ("Shop/SnackShopView",
// "Shop/ChristmasShopView"). Built once per run by the shop manager, hidden, kept across scene
// loads. States: hidden, opening (transition), shown, closing (transition). Opening it at the
// currency section scrolls there over kScrollDuration once the transition is done.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "screens/Shop/UI/AppleGroupView.h"
#include "screens/Shop/UI/ShopViewContext.h"
#include "toolkit/UI/Popup/ShowHideDirector.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::Shop::UI {

class ShopView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_Close;
    engine::Ref<engine::ScrollRect> SR_Contents;

    void Reflect(engine::FieldVisitor& v) override;
};

class ShopView : public ShopView_Base {
public:
    using Callback = std::function<void()>;

    static constexpr float kScrollDuration = 0.35f;

    // Once, after the popup is built; a null context logs an error and leaves it unusable.
    void Init(std::shared_ptr<ShopViewContext> context);
    // onHideCallback runs once the popup has closed, or at once when it is shown already.
    void Show(bool isShowingLocationOfCurrency, Callback onHideCallback);
    // Closes it when shown.
    void Hide();
    void OnButtonEvent(engine::Button* button) override;

    enum class EState { Hidden, Opening, Shown, Closing };

    // Shown: the opening transition is over and the popup takes touches.
    bool IsShown() const { return _state == EState::Shown; }
    EState State() const { return _state; }
    bool IsLocked() const { return _lockedButtons; }
    bool IsScrolling() const { return _coScrollToCurrencyLocation.IsRunning(); }
    ShopViewContext* Context() const { return _context.get(); }

    void Reflect(engine::FieldVisitor& v) override;

    // Editor values.
    engine::Ref<Korvane::UI::Popup::ShowHideDirector> _showHideDirector;
    engine::AnimationCurve _curveOfScrollDirecting = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Vertical normalised scroll position of the currency section.
    float _eventCurrencyScrollNormalPos = 0;

protected:
    // A tile or group the popup refreshes on every opening; kept with a handle on its component
    // so that a destroyed one is skipped.
    struct ItemViewSlot {
        engine::Ref<engine::Component> life;
        IShopItemView* view = nullptr;
        IShopItemView* get() const { return life ? view : nullptr; }
    };
    template <class T>
    static ItemViewSlot Slot(T* view) {
        return ItemViewSlot{engine::Ref<engine::Component>(view), view};
    }

    virtual void OnInit(ShopViewContext& context) = 0;

    std::vector<ItemViewSlot> _itemViews;

private:
    engine::Routine Co_ScrollToCurrencyLocation();
    void OnShown(bool isShowingLocationOfCurrency);
    void OnHidden();
    void SetScrollEnabled(bool on);

    std::shared_ptr<ShopViewContext> _context;
    Callback _onHideCallback;
    bool _lockedButtons = false;
    EState _state = EState::Hidden;
    engine::Coroutine _coScrollToCurrencyLocation;
};

class SnackShopView : public ShopView {
public:
    engine::Ref<AppleGroupView> _appleGroupView;
    void Reflect(engine::FieldVisitor& v) override;

protected:
    void OnInit(ShopViewContext& context) override;
};

class ChristmasShopView : public ShopView {
public:
    engine::Ref<AppleGroupView> _appleGroupView;
    void Reflect(engine::FieldVisitor& v) override;

protected:
    void OnInit(ShopViewContext& context) override;
};

}  // namespace Ashgrove::Shop::UI
