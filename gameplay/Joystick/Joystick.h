#pragma once
// The on-screen stick: a ring with a knob in a control area of a canvas. Dragging sets a
// direction of at most unit length; input is taken only while a match is playing.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Ashgrove {

enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    float Horizontal() const;
    float Vertical() const;
    engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    const engine::Vector2& Input() const { return input; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float v);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float v);
    bool SnapX() const { return snapX; }
    void SetSnapX(bool v) { snapX = v; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool v) { snapY = v; }
    void SetAxisOptions(AxisOptions v) { axisOptions = v; }

    engine::RectTransform* Background() const { return background.get(); }
    engine::RectTransform* Handle() const { return handle.get(); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

protected:
    virtual void HandleInput(float magnitude, const engine::Vector2& normalised, const engine::Vector2& radius,
                             engine::Camera* cam);
    // The point of `baseRect` under a screen position, as an anchored position of the ring.
    engine::Vector2 ScreenPointToAnchoredPosition(const engine::Vector2& screenPosition) const;
    static bool IsPlaying();
    void HideRing();

    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;
    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::Canvas> canvas;
    engine::Camera* cam = nullptr;
    engine::Vector2 input{0, 0};

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;
};

// The stick the game reads: its ring appears where the finger goes down and hides when it lifts.
class FloatingJoystick : public Joystick {
public:
    static FloatingJoystick* Instance() { return _instance.get(); }
    // A finger is down during a match: the ring is shown.
    bool IsActive() const;
    engine::Image* JoyStickCtrlAreaImage() const { return _joyStickCtrlAreaImage.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

private:
    static inline engine::Ref<FloatingJoystick> _instance;
    engine::Ref<engine::Image> _joyStickCtrlAreaImage;
};

// A stick whose ring stays where it was placed (in the kit; the game does not read it).
class FixedJoystick : public Joystick {
public:
    static FixedJoystick* Instance() { return _instance.get(); }
    void Awake() override { _instance = engine::Ref<FixedJoystick>(this); }
    void OnDestroy() override {
        if (_instance.get() == this) _instance.reset();
    }

private:
    static inline engine::Ref<FixedJoystick> _instance;
};

}  // namespace Ashgrove
