#include "src/content/Updater.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "src/content/ContentClock.h"
#include "src/content/Download.h"
#include "src/content/Loadable.h"
#include "src/content/Operation.h"

namespace kx {

bool Updater::busy() {
    return NowMilliseconds() - time >= maxUpdateTimeSlice;
}

int Updater::AddUpdateCallback(std::function<void()> callback) {
    return onUpdate.Connect(std::move(callback));
}

void Updater::RemoveUpdateCallback(int callback) {
    onUpdate.Disconnect(callback);
}

void Updater::EnsureCreated() {
    if (engine::FindObjectOfType<Updater>()) return;
    auto* object = engine::GameObject::Create("Updater");
    object->AddComponent<Updater>();
    engine::DontDestroyOnLoad(object);
}

void Updater::Awake() {
    m_passes[0] = AddUpdateCallback(&Download::UpdateDownloads);
    m_passes[1] = AddUpdateCallback(&Loadable::UpdateLoadables);
    m_passes[2] = AddUpdateCallback(&Operation::UpdateOperations);
}

void Updater::Update() {
    time = NowMilliseconds();
    onUpdate.Emit();
}

void Updater::OnDestroy() {
    for (int pass : m_passes)
        RemoveUpdateCallback(pass);
}

} // namespace kx
