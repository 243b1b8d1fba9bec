/*
 * Local values are the source here, and the world matrix and world rotation are caches derived
 * from them on demand. A local setter stores its value and calls MarkDirty, which flags the
 * subtree; the next read through localToWorldMatrix recomputes along the parent chain and clears
 * the flags it passes. World setters convert their argument into the parent's space and then go
 * through the local setters. Two process-wide counters tell outside systems that something moved
 * or that the tree changed.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace kv {

// The copy has no parent, no children and a dirty cache, so its first world read computes afresh.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Keeps the stored rotation at unit length, so rounding errors from repeated Rotate calls
    // don't build up.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

namespace {
uint64_t g_changeStamp = 0;
uint64_t g_hierarchyStamp = 0;
}  // namespace

uint64_t Transform::ChangeStamp() { return g_changeStamp; }
uint64_t Transform::HierarchyStamp() { return g_hierarchyStamp; }
void Transform::NoteHierarchyChange() { ++g_hierarchyStamp; }

// A dirty node's descendants are always dirty too, so marking stops at the first dirty node. A
// node read since its last change is clean, and so are all above it: any change that reaches it
// turns some clean node dirty here, which moves the stamp.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    ++g_changeStamp;
    for (Transform* c : children_) c->MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0) in the parent's space.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        if (parent_) {
            // This call must come before the next line: it also refreshes the parent's
            // worldRotation_, which is then read directly. Rotation has its own chain because a
            // matrix that includes scale doesn't hold a pure rotation.
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
        // Counts recomputations, not setter calls: several changes between two reads raise it
        // once.
        ++worldVersion_;
    }
    return world_;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(p, 1.0f)) : p);
}

Quaternion Transform::rotation() const {
    // Called for its side effect of bringing worldRotation_ up to date.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale it is
// only an approximation.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(const Vector3& delta, Space space) {
    // In Self space the delta is rotated but not scaled, so its length stays in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& e, Space space) {
    const Quaternion q = EulerToQuaternion(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    // Forward is +z: build the basis directly rather than through a right-handed look-at.
    const Vector3 f = glm::normalize(dir);
    Vector3 r = glm::cross(worldUp, f);
    // Looking along worldUp leaves no sideways direction. With the default up and f = (0,1,0), r
    // becomes (1,0,0) and u becomes (0,0,-1).
    if (glm::dot(r, r) < 1e-12f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Relies on a child being listed in its parent's children_ for as long as parent_ is set.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    NoteHierarchyChange();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would form a cycle, and root() would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values must be read while the old parent is still attached.
    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();
    const bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    NoteHierarchyChange();
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const Vector3 ps = parent ? parent->lossyScale() : Vector3(1.0f);
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
        // parent's scale is zero, the world value is kept as the local one to avoid dividing by
        // zero.
        SetLocalScale(Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    gameObject()->OnParentChanged(wasRoot);
}

Transform* Transform::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // A failed match doesn't end the search: for "a/b", if the first "a" has no "b", the next
        // sibling named "a" is tried.
        if (Transform* found = c->Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself, since the walk starts at this.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so index means the final place: moving A to 2 in [A,B,C] gives
    // [B,C,A], and a larger index gives the same.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace kv
