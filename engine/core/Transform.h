/*
 * Models one node of the object hierarchy: local values are stored, while the world matrix and
 * rotation are cached and filled in by const readers. The axis getters and direction helpers
 * derive from rotation(), while the point and vector helpers go through the matrix and so include
 * scale. Subclasses can react through two virtual hooks, and outsiders follow movement either by
 * comparing version() or by registering a move watcher. Parent, child and scene links are plain
 * pointers that own nothing.
 */
#pragma once
// Position, rotation and scale in a hierarchy. Left-handed, y up, +z forward.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    // Local values.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    // Builds the rotation from the wanted up direction alone, so any earlier heading is replaced
    // rather than kept.
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    // Returns the cache itself, so take a copy to keep a pose across a later move.
    const Matrix4x4& localToWorldMatrix() const;
    // Inverted afresh on each call; to convert many points, fetch it once.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& v, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());
    void LookAt(const Transform* target, const Vector3& up = Vector3::up()) { LookAt(target->position(), up); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // There is no range check: i must be from 0 to childCount() - 1.
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `n` children, for an object that takes children on and off in play.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    // Finds a descendant by name or by relative path "A/B".
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // Full path from the root, "Root/Child/Leaf".
    std::string path() const;

    // Bumped whenever this transform or an ancestor moves; renderers and colliders compare it.
    uint32_t version() const { return version_; }
    // While a transform has move watchers, every move calls OnTransformMoved on its object's components.
    void AddMoveWatcher() { ++moveWatchers_; }
    // Pairs with AddMoveWatcher. A call at zero is ignored, since the unsigned count would
    // otherwise wrap to a huge value and keep the callbacks on.
    void RemoveMoveWatcher() {
        if (moveWatchers_) --moveWatchers_;
    }

protected:
    // Subclasses (rect transforms) hear of hierarchy and value changes.
    virtual void OnTransformChanged() {}
    // Called after a change of parent and also after a change of sibling order.
    virtual void OnParentChanged() {}
    void MarkDirty();

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    void RemoveChild(Transform* c);

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    // The order here is the sibling order that GetSiblingIndex reports and Find searches.
    std::vector<Transform*> children_;
    // A child leaves this null and reaches its scene through root().
    Scene* scene_ = nullptr;  // set on roots

    // The two cached values hold only while dirty_ is false, and are mutable because const readers
    // refresh them. For roots, position() and rotation() bypass them.
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
    // The count can wrap around, so compare for inequality, not for greater than.
    uint32_t version_ = 0;
    uint32_t moveWatchers_ = 0;
    void Recompute() const;
};

}  // namespace engine
