#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy (parent and
// ordered children). Every GameObject has exactly one Transform.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string_view>
#include <vector>

namespace kx::engine {

class Transform final : public Component {
public:
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) { m_localPosition = p; }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; }
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q);
    // The angles last set (or derived from the rotation when it was set as a quaternion).
    Vector3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 degrees);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    Transform* parent() const { return m_parent; }
    // Moves this object under parent (nullptr: to the root of its scene), appended as last child.
    // worldPositionStays keeps the world position, rotation and (approximately) scale.
    // Refused (error log, false) when parent is this object or one of its descendants.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const; // true for itself too

    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const; // nullptr when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Relative path of child names separated by '/', e.g. "a/b/c"; inactive children included.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class detail::World;
    Transform() = default;

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localEuler;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

} // namespace kx::engine
