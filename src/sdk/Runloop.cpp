/*
 * Carries work from any thread to the main thread through one locked queue. Add finds the instance
 * and appends to it; Update pops and operates observers until none is left, and those marked for
 * recycling go to a list for their type, from which Create draws. Where both locks are held,
 * s_instanceLock is taken before m_lock, and new code must keep that order. Update holds neither
 * while an observer runs, so Operate may itself call Add.
 */
#include "src/sdk/Runloop.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RunLogged.h"
#include "platform/engine/Transform.h"

namespace kx {

Runloop* Runloop::Instance() {
    {
        std::lock_guard lock(s_instanceLock);
        if (s_instance || !engine::MainThread::IsCurrent()) return s_instance;
    }
    // The lock has been released by now because Awake takes the same non-recursive mutex; waking
    // the new component with it held would deadlock.
    engine::GameObject* object = engine::GameObject::Create("Runloop");
    if (engine::GameObject* manager = engine::GameObject::Find("GameManager"))
        object->transform().SetParent(&manager->transform());
    return object->AddComponent<Runloop>();
}

void Runloop::Add(ObserverPtr observer) {
    if (s_isDestroy.load() || !observer) return;
    {
        std::lock_guard lock(s_instanceLock);
        if (s_instance) {
            s_instance->AddObserver(std::move(observer));
            return;
        }
    }
    if (!engine::MainThread::IsCurrent()) {
        engine::Debug::LogWarning("Runloop: a callback arrived before the run-loop exists and is dropped");
        return;
    }
    Instance()->AddObserver(std::move(observer));
}

void Runloop::AddObserver(ObserverPtr observer) {
    if (!observer) return;
    std::lock_guard lock(m_lock);
    m_queue.push_back(std::move(observer));
}

Runloop::ObserverPtr Runloop::Pop() {
    std::lock_guard lock(m_lock);
    if (m_queue.empty()) return nullptr;
    ObserverPtr observer = std::move(m_queue.front());
    m_queue.pop_front();
    return observer;
}

Runloop::ObserverPtr Runloop::CreateObserverFromRecycle(std::type_index type) {
    std::lock_guard lock(m_lock);
    auto it = m_recycleDict.find(type);
    if (it == m_recycleDict.end() || it->second.empty()) return nullptr;
    ObserverPtr spare = std::move(it->second.front());
    it->second.pop_front();
    return spare;
}

void Runloop::RecycleObserver(ObserverPtr observer) {
    if (!observer) return;
    // typeid on a reference to a polymorphic object gives its runtime type, so an SDKSyncEvent is
    // filed under SDKSyncEvent and not under RunloopObserver.
    const RunloopObserver& kind = *observer;
    std::lock_guard lock(m_lock);
    auto& spares = m_recycleDict[std::type_index(typeid(kind))];
    if (static_cast<int>(spares.size()) >= MaxRecycle) return;
    // With 64 spares kept, the 65th was let go above without a reset. Reset runs under m_lock, so
    // an override must not call back into the queue.
    observer->Reset();
    spares.push_back(std::move(observer));
}

void Runloop::Awake() {
    std::lock_guard lock(s_instanceLock);
    if (!s_instance) s_instance = this;
}

void Runloop::Update() {
    // An observer queued during Operate is still run by this same loop. The recycle flag is read
    // after the run, so Operate can set it.
    while (ObserverPtr observer = Pop()) {
        // One failing observer must not hold back the ones queued behind it.
        engine::RunLogged([&] { observer->Operate(); });
        if (observer->recycle) RecycleObserver(std::move(observer));
    }
}

void Runloop::OnDestroy() {
    std::lock_guard lock(s_instanceLock);
    // Awake keeps the first instance, so destroying a later duplicate must neither clear the
    // pointer nor shut the queue.
    if (s_instance != this) return;
    s_instance = nullptr;
    s_isDestroy = true;
}

} // namespace kx
