/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. The setters store local values and call MarkDirty, which flags this transform
 * and its descendants; the next world read that needs the cache runs Recompute, which pulls in the
 * parent's values first. World setters convert into the parent's space before storing. SetParent
 * moves a transform between a parent's child list and a scene's root list, so it leaves the old
 * one before it joins the new.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/Scene.h"

namespace engine {

void Transform::MarkDirty() {
    // Children follow their parent; their caches go stale with it. Recursive rather than with a
    // stack of its own, so that a move allocates nothing (children are walked by index, as a
    // move callback may add one).
    dirty_ = true;
    // Bumped on each call even if the cache was already stale, so a reader comparing version()
    // misses no move.
    version_++;
    OnTransformChanged();
    if (moveWatchers_ && gameObject())
        for (auto& c : gameObject()->components())
            if (c) c->OnTransformMoved();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->MarkDirty();
}

// A stale parent refreshes itself when asked here, so one read brings the chain of ancestors up to
// date. Rotation is kept apart from the matrix, where scale is mixed in.
void Transform::Recompute() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

namespace {
// Bit for bit: a setter given the values a transform already holds moves nothing, so it marks
// nothing (a snake's root eased to its target scale every frame would re-mark its whole body).
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(const Vector3& a, const Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const Quaternion& a, const Quaternion& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
}  // namespace

void Transform::SetLocalPosition(const Vector3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    if (Same(q, localRotation_)) return;
    localRotation_ = q;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (Same(p, localPosition_) && Same(q, localRotation_)) return;
    localPosition_ = p;
    localRotation_ = q;
    MarkDirty();
}

Vector3 Transform::position() const {
    // A root has no parent space to apply, so this skips the matrix and leaves dirty_ as it is.
    if (!parent_) return localPosition_;
    const Matrix4x4& m = localToWorldMatrix();
    return Vector3(m(0, 3), m(1, 3), m(2, 3));
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (dirty_) Recompute();
    return worldRotation_;
}

// Multiplies scales axis by axis and ignores the rotations between them: a local 3 under a parent
// scale of 2 gives 6. Under a rotated child of an unevenly scaled parent the result is an
// approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

// Unlike the local setters, this has no equality check, so setting the same point still marks the
// subtree and bumps versions.
void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so multiplying by the parent's inverse on the left leaves
    // the local part.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Quaternion::Inverse(parent_->rotation()) * q;
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
    MarkDirty();
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& v, Space space) {
    if (space == Space::World)
        SetPosition(position() + v);
    else
        SetPosition(position() + TransformDirection(v));
}

// Self multiplies on the right, turning about the object's own axes; otherwise the turn goes on
// the left of the world rotation and acts about world axes.
void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // This is a squared distance, so targets nearer than about 1e-6 units give no direction and
    // the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::RemoveChild(Transform* c) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    // Read before unlinking: only roots hold scene_, and RemoveRoot clears it. A child detached to
    // null thus becomes a root of the scene it was in.
    Scene* oldScene = root()->scene_;
    if (parent_)
        parent_->RemoveChild(this);
    else if (scene_)
        scene_->RemoveRoot(this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        Scene* s = oldScene ? oldScene : SceneManager::GetActiveScene();
        if (s) s->AddRoot(this);
    }
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * wr : wr;
        if (parent) {
            Vector3 ps = parent->lossyScale();
            // A zero parent scale cannot be divided out, so that axis becomes 0. Otherwise a world
            // scale of 6 under a parent scale of 2 stores 3.
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            localScale_ = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
        } else {
            localScale_ = ws;
        }
    }
    MarkDirty();
    OnParentChanged();
    gameObject()->RefreshActivation(parent ? parent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // For "A/B", the first round looks up "A" and sets start to 2; the second looks up "B" and
    // stops, as no slash follows. The first child with a matching name is taken, with no return to
    // a later one of the same name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    list->erase(it);
    // Clamped after the erase, so index is the final place: in a list of three, 5 becomes 2, the
    // end.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
    OnParentChanged();
}

void Transform::SetAsLastSibling() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (list) SetSiblingIndex(static_cast<int>(list->size()));
}

void Transform::DetachChildren() {
    // A copy, because each SetParent removes an entry from children_.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

std::string Transform::path() const {
    std::string p = gameObject()->name();
    for (Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name() + "/" + p;
    return p;
}

}  // namespace engine
