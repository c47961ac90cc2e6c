#include "src/content/Updater.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "src/content/ContentClock.h"
#include "src/content/Download.h"
#include "src/content/Loadable.h"
#include "src/content/Operation.h"

#include <algorithm>

namespace kx {

void Updater::BeginSlice() {
    // Under a manual clock time moves only when a test says so: step costs cannot be measured, so
    // the slice is checked before every step.
    s_everyStep = dynamic_cast<const engine::ManualClock*>(&engine::Engine::Instance().clock()) != nullptr;
    s_sliceTime = time;
    s_sliceLength = maxUpdateTimeSlice;
    s_lastReading = time;
    s_skip = 0;
    s_lastSkip = 0;
    s_readings = 0;
}

bool Updater::ReadSlice() {
    // A new frame step, or a slice changed by hand, starts afresh.
    if (time != s_sliceTime || maxUpdateTimeSlice != s_sliceLength) BeginSlice();
    if (s_everyStep) return NowMilliseconds() - time >= maxUpdateTimeSlice;
    const double now = NowMilliseconds();
    const double left = maxUpdateTimeSlice - (now - time);
    if (left <= 0) {
        s_lastSkip = 0;
        return true;
    }
    // The calls since the last reading: the ones it let skip, and this one.
    const double perCall = (now - s_lastReading) / (s_lastSkip + 1);
    s_lastReading = now;
    // The first reading of a frame has measured no step yet.
    const double fit = s_readings++ == 0 ? 0 : perCall > 0 ? left / 4 / perCall : kMaxSkip;
    s_skip = static_cast<int>(std::min({fit, static_cast<double>(kMaxSkip), 2.0 * s_lastSkip + 1}));
    s_lastSkip = s_skip;
    return false;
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
    BeginSlice();
    onUpdate.Emit();
}

void Updater::OnDestroy() {
    for (int pass : m_passes)
        RemoveUpdateCallback(pass);
}

} // namespace kx
