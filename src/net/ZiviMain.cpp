/*
 * Ties the packet client to an engine object: the object survives scene loads, pumps both event
 * queues each frame and destroys the client with itself.
 */
#include "src/net/ZiviMain.h"

#include "src/net/ZiviClient.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"

namespace kx {

void ZiviMain::Awake() {
    engine::DontDestroyOnLoad(this);
}

void ZiviMain::Start() {
    engine::Debug::Log("ZiviMain::start()");
}

void ZiviMain::initZiviClient() {
    ZiviClient::Create();
}

void ZiviMain::Update() {
    Event::processInEvents();
    Event::processOutEvents();
}

void ZiviMain::OnDestroy() {
    engine::Debug::Log("clientapp::OnDestroy(): begin");
    // The local copy keeps the client alive through destroy(), which clears ZiviClient::app.
    if (auto client = ZiviClient::app) client->destroy();
    engine::Debug::Log("clientapp::OnDestroy(): end");
}

const EventMethodTable& ZiviMain::GetEventMethods() const {
    static const EventMethodTable table;
    return table;
}

std::string ZiviMain::ToString() const {
    return name() + " (ZiviMain)";
}

} // namespace kx
