#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace kv {

enum class Space { Self, World };

// Position, rotation and scale of an object, relative to its parent. World values are cached and
// recomputed only after something above them moved.
class Transform final : public Component {
    KV_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& other);  // copies local values only; Instantiate rebuilds the tree

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(EulerToQuaternion(e)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuaternion(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    // Changes whenever the world matrix changed (for systems that mirror transforms).
    uint32_t worldVersion() const {
        localToWorldMatrix();
        return worldVersion_;
    }
    // Goes up whenever any transform's world matrix may have changed since it was last read: a
    // mirror of transforms that read every one it holds after a stamp has nothing to do until the
    // stamp moves again.
    static uint64_t ChangeStamp();
    // Goes up whenever an object is made or destroyed or a parent changes.
    static uint64_t HierarchyStamp();

    Transform* parent() const { return parent_; }
    Transform* root() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names joined with '/'.
    Transform* Find(std::string_view name) const;
    // Depth-first over descendants in child order; the first with this name.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Engine;
    friend GameObject* Instantiate(const GameObject*, Transform*);
    void MarkDirty();
    void DetachFromParent();
    static void NoteHierarchyChange();

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    mutable uint32_t worldVersion_ = 0;
};

}  // namespace kv
