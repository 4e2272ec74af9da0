/*
 * Connects collider components to the physics system. A collider stores its settings itself and
 * reports each change, so Physics can refresh its own flat copy later. Attaching registers it and
 * starts watching the transform; destruction undoes both.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace engine {

// The alias first, so that a collider's type name reads as the sphere collider.
ENGINE_REGISTER_COMPONENT(CircleCollider, "CircleCollider");
ENGINE_REGISTER_COMPONENT(SphereCollider, "SphereCollider");
ENGINE_REGISTER_COMPONENT(BoxCollider, "BoxCollider");

Collider::~Collider() {
    Physics::Unregister(this);
    if (gameObject() && transform()) transform()->RemoveMoveWatcher();
}

void Collider::SetEnabled(bool value) {
    // Stored before the call below, because Physics reads the flag back from the collider.
    if (enabled_ == value) return;
    enabled_ = value;
    Physics::StateChanged(this);
}

void Collider::OnAttached() {
    transform()->AddMoveWatcher();
    Physics::Register(this);
}

// The layer itself is read from the game object when the queued collider is refreshed.
void Collider::OnLayerChanged() { Physics::ShapeChanged(this); }
void Collider::OnTransformMoved() { Physics::Moved(this); }

void Collider::OnActivationChanged(bool active) {
    if (objectActive_ == active) return;
    objectActive_ = active;
    Physics::StateChanged(this);
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::SetContinuous(bool value) {
    continuous_ = value;
    ShapeChanged();
}

void Collider::SetOwner(Object* owner) {
    owner_ = owner;
    ShapeChanged();
}

Object* Collider::attachedOwner() const {
    if (owner_) return owner_;
    // Without an explicit owner, colliders under one root count as belonging together.
    return transform() ? transform()->root() : nullptr;
}

// Computed from the transform at the time of the call, so it can be ahead of the position last
// used for contacts.
Vector3 Collider::worldCenter() const { return transform() ? transform()->TransformPoint(center_) : center_; }

void Collider::ShapeChanged() { Physics::ShapeChanged(this); }

void Collider::Reflect(FieldVisitor& v) {
    v.Field("center", center_);
    ReflectShape(v);
    v.Field("isTrigger", isTrigger);
    // Read into a local so that SetEnabled still sees a difference and reports it; writing
    // enabled_ directly would make it return early.
    bool on = enabled_;
    v.Field("enabled", on);
    if (v.reading()) {
        ShapeChanged();
        SetEnabled(on);
    }
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::ReflectShape(FieldVisitor& v) { v.Field("radius", radius_); }

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::ReflectShape(FieldVisitor& v) { v.Field("size", size_); }

}  // namespace engine
