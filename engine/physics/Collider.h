#pragma once
// Trigger colliders on the play field (the x-z plane; y is ignored).
//
// Every collider is a trigger: overlaps call OnTriggerEnter on the behaviours of both objects once,
// when the overlap begins (see Physics.h). Shapes follow the object's world position, yaw and scale.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class Physics;

class Collider : public Component {
public:
    enum class Shape : uint8_t { Circle, Box };

    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);

    // Kept for the editor data; every collider acts as a trigger whatever it says.
    bool isTrigger = true;

    // Offset of the shape in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    // A continuous collider is swept from where it was at the previous contact pass to where it is now,
    // against boxes, so that a fast head cannot pass through a thin wall between two passes.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool value);

    // Pairs whose colliders have the same owner never meet. Game code sets the owner (its snake, say);
    // unset, the owner is the collider's root transform.
    Object* owner() const { return owner_; }
    void SetOwner(Object* owner);
    // The owner in effect: the tag when set, else the root transform.
    Object* attachedOwner() const;

    Shape shape() const { return shape_; }
    // The shape's centre in world space, now (y as the transform gives it).
    Vector3 worldCenter() const;

    void OnAttached() override;
    void OnActivationChanged(bool active) override;
    void OnLayerChanged() override;
    void OnTransformMoved() override;
    // "center", the shape's own fields, "isTrigger", "enabled".
    void Reflect(FieldVisitor& v) final;

protected:
    explicit Collider(Shape shape) : shape_(shape) {}
    virtual void ReflectShape(FieldVisitor& /*v*/) {}
    // Subclasses call this when a size changes.
    void ShapeChanged();

private:
    friend class Physics;
    int slot_ = -1;
    Shape shape_;
    bool enabled_ = true;
    bool objectActive_ = false;
    bool continuous_ = false;
    Vector3 center_{0, 0, 0};
    Object* owner_ = nullptr;
};

// A circle on the x-z plane (the editor data calls it a sphere). Its radius is scaled by the larger of
// the object's |x| and |z| world scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Circle) {}
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void ReflectShape(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
};
using CircleCollider = SphereCollider;

// A rectangle on the x-z plane, `size.x` by `size.z`, turned by the object's yaw and scaled by its
// world scale.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

protected:
    void ReflectShape(FieldVisitor& v) override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
