/*
 * Stores local values only and computes world values by walking up the parents on each call, so
 * there is no cached world state to refresh when an ancestor moves. World setters convert their
 * argument into the parent's space. The hierarchy is linked both ways, through m_parent and
 * m_children, and objects without a parent stand in their scene's root list instead. SetParent has
 * to keep these links in step.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/detail/World.h"

#include <algorithm>

namespace kx::engine {

namespace {
float SafeDivide(float a, float b) {
    // A zero parent scale cannot be divided out, so the dividend is kept, which avoids infinity or
    // NaN in the local scale.
    return b == 0 ? a : a / b;
}
} // namespace

void Transform::SetLocalRotation(Quaternion q) {
    m_localRotation = q;
    m_localEuler = q.eulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    // The angles are kept as given because the quaternion cannot tell 370 degrees from 10;
    // localEulerAngles() then still returns 370.
    m_localEuler = degrees;
    m_localRotation = Quaternion::Euler(degrees);
}

Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent * local, so local is inverse(parent) * world. Going through
    // SetLocalRotation keeps the stored Euler angles in step.
    SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
    // Scales are multiplied per axis without regard to rotation, so the result is only approximate
    // below a rotated, unevenly scaled parent.
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return worldToLocalMatrix().MultiplyPoint3x4(world);
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    KX_ASSERT_MAIN_THREAD();
    GameObject* go = gameObject();
    // Setting the current parent again succeeds at once and keeps the sibling position, even for a
    // dying object.
    if (parent == m_parent) return true;
    if (go->dying() || (parent && parent->gameObject()->dying())) {
        Debug::LogError("Cannot change the parent of '" + go->name() +
                        "': an object involved is being destroyed");
        return false;
    }
    // IsChildOf is true for the object itself too, so this one test covers both cases. A cycle
    // would keep root() and the world getters from ever ending.
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("Cannot make '" + parent->name() + "' the parent of '" + go->name() +
                        "': it is the object itself or one of its children");
        return false;
    }
    auto& world = detail::World::Get();
    // All of this is read before the links change, because the world values depend on the old
    // parent. The former scene is needed when the object becomes a root.
    const bool wasActive = go->activeInHierarchy();
    const int formerScene = world.SceneOf(*go).handle;
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    if (m_parent) {
        std::erase(m_parent->m_children, this);
    } else {
        world.RemoveRoot(*go);
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    } else {
        world.AddRoot(*go, formerScene);
    }
    // Local values are recomputed against the new parent: world scale 6 under a parent scale of 2
    // becomes 3. Without this step the local values stay and the object may jump in the world.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        m_localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                        SafeDivide(worldScale.z, parentScale.z)};
    }
    // This comes last so that the earlier active state is compared with the finished hierarchy.
    world.OnActiveChanged(*go, wasActive);
    return true;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[index];
}

int Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
        return static_cast<int>(it - m_parent->m_children.begin());
    }
    const auto& roots = detail::World::Get().SceneOf(*gameObject()).roots;
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamping follows the removal, so the index counts in the shortened list: moving A to 2
        // in A, B, C gives B, C, A. Index 9 gives the same, and -1 puts the item first.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (m_parent) {
        move(m_parent->m_children, this);
    } else {
        move(detail::World::Get().SceneOf(*gameObject()).roots, gameObject());
    }
}

void Transform::SetAsLastSibling() {
    // The count includes this object, so it is one past the last place; the clamp in
    // SetSiblingIndex corrects it.
    SetSiblingIndex(m_parent ? m_parent->childCount()
                             : static_cast<int>(detail::World::Get().SceneOf(*gameObject()).roots.size()));
}

// An empty path returns this transform. The first child with a matching name is followed without
// backtracking, so "a/b" fails when the first "a" lacks a "b", even if a second "a" has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::string_view segment = path.substr(0, path.find('/'));
        // The extra 1 skips the slash, and min covers the last segment, which has none: "a/b"
        // becomes "b", then empty.
        path.remove_prefix(std::min(path.size(), segment.size() + 1));
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            if (child->gameObject()->name() == segment) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace kx::engine
