/*
 * Declares a shared base that tracks interactability, pointer state and tint, with a button and a
 * toggle that add clicking and a group that makes toggles exclusive. The state is derived from the
 * flags and refreshed on pointer events, on enabling and every Update. A subclass that overrides
 * the lifecycle methods or Reflect has to call the base version, as Toggle does, or the tint and
 * stored fields are skipped.
 */
#pragma once
// Buttons and toggles: pressable controls with a colour-tint transition on their target graphic.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Pressable.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    // The defaults are byte values over 255: 200 / 255 is 0.7843137, and the disabled alpha is 128
    // / 255.
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    void Reflect(FieldVisitor& v);
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPressable {
public:
    enum class Transition { None, ColorTint };
    // Worked out by RefreshState; there is no setter.
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // Interactable itself and allowed by every canvas group above.
    bool IsInteractable() const;
    State currentState() const { return state_; }
    bool isPointerDown() const { return pointerDown_; }

    // IPressable: why a player could not press it right now.
    bool CanPress(std::string& whyNot) const override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    Event<> onPointerDown;
    Event<> onPointerUp;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

protected:
    void RefreshState(bool instant);

private:
    // The control's own switch only; IsInteractable adds the canvas groups.
    bool interactable_ = true;
    bool pointerDown_ = false;
    State state_ = State::Normal;
    // False before the first refresh and after disabling, which makes the next RefreshState apply
    // the tint even if the state has not changed.
    bool stateApplied_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // Runs what a tap runs.
    void Press() override;
};

class Toggle;

class ToggleGroup : public Behaviour {
public:
    // When false, the last toggle on cannot be turned off, though a group may still start with
    // none on.
    bool allowSwitchOff = false;
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void Reflect(FieldVisitor& v) override { v.Field("allowSwitchOff", allowSwitchOff); }

private:
    // Toggle::Set searches the member list directly for another toggle that is on.
    friend class Toggle;
    // Toggles join when enabled and leave when disabled, without duplicates.
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool v) { Set(v, true); }
    // Also silences the events of the group members this switches off.
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }
    Event<bool> onValueChanged;
    // Shown when on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group() const { return group_; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void Press() override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Reflect(FieldVisitor& v) override;

private:
    // The group calls the private Set, so that it can pass on whether to notify.
    friend class ToggleGroup;
    void Set(bool v, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
