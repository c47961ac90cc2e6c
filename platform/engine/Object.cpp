/*
 * Gives engine objects their identity and passes destruction on to the World. Construction takes
 * an id, creates a shared anchor that points back at the object, and registers it; a cleared
 * anchor is what marks the object as destroyed for holders that outlive it. The destroy functions
 * just hand over to the World, while DontDestroyOnLoad moves a root between scenes itself.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/detail/World.h"

namespace kx::engine {

namespace detail {
std::shared_ptr<Anchor> AnchorOf(const Object& object) {
    return object.m_anchor;
}
} // namespace detail

Object::Object()
    : m_instanceId(detail::World::Get().NextInstanceId()), m_anchor(std::make_shared<detail::Anchor>()) {
    m_anchor->object = this;
    detail::World::Get().Register(*this);
}

Object::~Object() {
    // A null anchor means the object was already marked destroyed, so it is not unregistered here.
    if (m_anchor->object) {
        m_anchor->object = nullptr;
        detail::World::Get().Unregister(*this);
    }
}

Object* Object::FindByInstanceID(int id) {
    return detail::World::Get().FindObject(id);
}

void Destroy(Object* object) {
    if (object) detail::World::Get().DestroyLater(*object);
}

void DestroyImmediate(Object* object) {
    if (object) detail::World::Get().DestroyNow(*object);
}

void DontDestroyOnLoad(Object* object) {
    KX_ASSERT_MAIN_THREAD();
    if (!object || object->dying()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        auto* component = dynamic_cast<Component*>(object);
        go = component ? component->gameObject() : nullptr;
    }
    if (!go) return;
    if (go->transform().parent()) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    auto& world = detail::World::Get();
    // A repeated call stops here, so the root is not taken out and added again.
    if (world.SceneOf(*go).handle == detail::World::kDontDestroyOnLoadHandle) return;
    world.RemoveRoot(*go);
    world.AddRoot(*go, detail::World::kDontDestroyOnLoadHandle);
}

} // namespace kx::engine
