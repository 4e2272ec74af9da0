/*
 * Turns pointer events into presses, tints and callbacks for buttons and toggles. Pointer down and
 * up set a flag; RefreshState combines it with interactability into one state and tints the target
 * graphic. Clicks are checked in OnPointerClick and then reach Press, which does no checks of its
 * own. A toggle that turns on tells its group, and the group turns the others off through
 * Toggle::Set, the same route that keeps the last one on.
 */
#include "engine/ui/Selectable.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, "engine::Button");
ENGINE_REGISTER_COMPONENT(Toggle, "engine::Toggle");
ENGINE_REGISTER_COMPONENT(ToggleGroup, "engine::ToggleGroup");

namespace {
const bool g_enums = RegisterEnumNames<Selectable::Transition>(
    {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
}

void ColorBlock::Reflect(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("selectedColor", selectedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
}

// ---------------------------------------------------------------- Selectable

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // Drops a press in progress, so the control does not come back pressed when made interactable
    // again, and the later pointer up raises no event.
    if (!v) pointerDown_ = false;
    RefreshState(false);
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    return CanvasGroup::Combined(gameObject()).interactable;
}

// Stops at the first obstacle, the control's own state before the canvas groups, and writes whyNot
// only on failure. It is stricter than IsInteractable, as it also refuses groups that are
// transparent or let raycasts through.
bool Selectable::CanPress(std::string& whyNot) const {
    const std::string who = "'" + transform()->path() + "'";
    if (!IsAlive() || IsDestroyRequested()) {
        whyNot = who + " is destroyed";
        return false;
    }
    if (!gameObject()->activeInHierarchy()) {
        whyNot = who + " is inactive";
        return false;
    }
    if (!enabled()) {
        whyNot = who + " is disabled";
        return false;
    }
    if (!interactable_) {
        whyNot = who + " is not interactable";
        return false;
    }
    CanvasGroup::State g = CanvasGroup::Combined(gameObject());
    if (g.notInteractable) {
        whyNot = who + ": canvas group '" + g.notInteractable->transform()->path() + "' is not interactable";
        return false;
    }
    if (g.noRaycasts) {
        whyNot = who + ": canvas group '" + g.noRaycasts->transform()->path() + "' blocks no raycasts";
        return false;
    }
    if (g.transparent) {
        whyNot = who + " is hidden: canvas group '" + g.transparent->transform()->path() + "' has alpha 0";
        return false;
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    RefreshState(false);
    onPointerDown.Invoke();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Answers only a press that was accepted. A canvas group that turns non-interactable meanwhile
    // does not clear the flag, so the up event still follows.
    if (!pointerDown_) return;
    pointerDown_ = false;
    RefreshState(false);
    onPointerUp.Invoke();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    // Takes the tint off, so a control disabled while pressed does not leave its graphic darkened.
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::white());
    stateApplied_ = false;
}

// Canvas groups above may change interactability at any time; follow them.
void Selectable::Update() { RefreshState(false); }

// Disabled wins over pressed. The instant flag forces the tint to be applied again even when the
// state is unchanged; the fade call itself is the same either way.
void Selectable::RefreshState(bool instant) {
    State s = !IsInteractable() ? State::Disabled : (pointerDown_ ? State::Pressed : State::Normal);
    if (s == state_ && stateApplied_ && !instant) return;
    state_ = s;
    stateApplied_ = true;
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = s == State::Disabled ? colors.disabledColor : (s == State::Pressed ? colors.pressedColor : colors.normalColor);
    g->CrossFadeColor(c * colors.colorMultiplier);
}

void Selectable::Reflect(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("targetGraphic", targetGraphic);
    // Loaded colours or flags may differ while the state stays the same, hence the forced refresh.
    // Before Awake this is left to OnEnable.
    if (v.reading() && awoken()) RefreshState(true);
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Press();
}

void Button::Press() { onClick.Invoke(); }

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Enabling, SetGroup and loading may each register the same toggle, so duplicates are dropped
    // here.
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also clears out references that have become empty.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Walks by index because Set can run callbacks that add or remove toggles, which would
    // invalidate iterators.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].get();
        if (t && t != on && t->isOn()) t->Set(false, sendCallback);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (r && r->isOn()) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Lifts the rule in Toggle::Set that would otherwise keep the last toggle on; the caller's
    // setting is put back afterwards.
    allowSwitchOff = true;
    for (size_t i = 0; i < toggles_.size(); ++i)
        if (Toggle* t = toggles_[i].get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.get() == g) return;
    if (group_) group_->UnregisterToggle(this);
    group_ = g;
    // A disabled toggle only stores the group and registers in OnEnable. An enabled one that is
    // already on wins over the group's present choice.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool v, bool notify) {
    if (v == isOn_) return;
    // The last one on in a group that cannot be switched off stays on.
    if (!v && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff && isActiveAndEnabled()) {
        bool anotherOn = false;
        for (auto& r : group_->toggles_)
            if (r && r.get() != this && r->isOn()) anotherOn = true;
        if (!anotherOn) return;
    }
    // Must be set before the group is told. When B replaces A, A's Set(false) looks for another
    // toggle that is on and finds B; without that, A would refuse to turn off.
    isOn_ = v;
    if (v && group_ && isActiveAndEnabled()) group_->NotifyToggleOn(this, notify);
    ShowGraphic();
    // Comes last, so handlers see the group and graphic already settled. The toggles being
    // switched off have raised their own events by then.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Press();
}

// Pressing the last toggle on in a group that forbids switching off changes nothing and raises no
// event.
void Toggle::Press() { SetIsOn(!isOn_); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) group_->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // The toggle keeps its on value but no longer counts among the group's members.
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    // Loading writes the value directly instead of through Set, so onValueChanged is not raised.
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic);
    v.Field("group", group_);
    if (v.reading()) {
        if (group_ && isActiveAndEnabled()) group_->RegisterToggle(this);
        ShowGraphic();
    }
}

}  // namespace engine
