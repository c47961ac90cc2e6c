/*
 * Takes events from the queues and passes them to game code and scripts. Start subscribes by name,
 * and the queues find the handlers through GetEventMethods. A server reply enters
 * onEventBackFromServer, which splits a successful login into its members, and fireServerEvent
 * then delivers each result to EventManager and the packet handler. Connection states and notices
 * go straight to their own script handlers.
 */
#include "src/net/clientZiviApp.h"

#include "src/net/EventManager.h"
#include "src/net/NetEventID.h"
#include "src/net/NetMessageEvent.h"
#include "src/util/text/Text.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

#include <stdexcept>

namespace kx {

void clientZiviApp::Start() {
    engine::Debug::Log("===--- 222 clientapp::start()");
    // The last argument of each registration must match a name in GetEventMethods. This event
    // comes through the in-queue, the other three through the out-queue.
    Event::registerIn("onResourceInitFinish", this, "onResourceInitFinish");
    Event::registerOut("onConnectStatus", this, "onConnectStatus");
    Event::registerOut("onEventBackFromServer", this, "onEventBackFromServer");
    Event::registerOut("onWindEventToLua", this, "onWindEventToLua");
}

const EventMethodTable& clientZiviApp::GetEventMethods() const {
    static const EventMethodTable table =
        EventMethodTable()
            .Add("onResourceInitFinish", &clientZiviApp::onResourceInitFinish)
            .Add("onConnectStatus", &clientZiviApp::onConnectStatus)
            .Add("onEventBackFromServer", &clientZiviApp::onEventBackFromServer)
            .Add("fireServerEvent", &clientZiviApp::fireServerEvent)
            .Add("onWindEventToLua", &clientZiviApp::onWindEventToLua);
    return table;
}

std::string clientZiviApp::ToString() const {
    return name() + " (clientZiviApp)";
}

// The previous handler goes first, so the script handle it holds is disposed before the new one
// is kept.
void clientZiviApp::SetNetPacketCall(NetPacketCall call) {
    m_netPacketCall = nullptr;
    m_netPacketCall = std::move(call);
}

void clientZiviApp::SetConnectStateCall(ConnectStateCall call) {
    m_connectStateCall = nullptr;
    m_connectStateCall = std::move(call);
}

void clientZiviApp::SetWindEventCall(WindEventCall call) {
    m_windEventCall = nullptr;
    m_windEventCall = std::move(call);
}

void clientZiviApp::onResourceInitFinish() {
    initZiviClient();
}

void clientZiviApp::onConnectStatus(bool ok) {
    engine::Debug::Log(std::string("===--- clientZiviApp onConnectStatus ") + (ok ? "True" : "False"));
    if (m_connectStateCall) m_connectStateCall(ok);
}

void clientZiviApp::onEventBackFromServer(int32_t id, int32_t code, JsonPtr payload) {
    // Other replies, and a login with a code other than 1, go on whole with their code unchanged.
    if (id != NetEventID::ProtoID_Login || code != 1) {
        fireServerEvent(id, code, payload);
        return;
    }
    if (!payload || !payload->IsObject()) throw FormatException("login batch payload is not a JSON object");
    // Each member name is an event id: {"101": a, "102": b} fires 101 with a, then 102 with b,
    // both with code 1. Members go directly to fireServerEvent, so they are not split again.
    for (const auto& member : payload->GetObject()) {
        std::string_view name(member.name.GetString(), member.name.GetStringLength());
        fireServerEvent(text::ParseInt<int32_t>(name), 1, JsonMember(payload, member.value));
    }
}

void clientZiviApp::fireServerEvent(int32_t id, int32_t code, const JsonPtr& payload) {
    // EventManager listeners run before the script handler, and go on receiving events when no
    // handler is set.
    EventManager::Instance().Send(id, std::make_shared<NetMessageEvent>(id, code, payload));
    if (m_netPacketCall) m_netPacketCall(id, code, payload);
}

void clientZiviApp::onWindEventToLua(const EventArgList& args) {
    if (!m_windEventCall || args.empty()) return;
    std::vector<std::string> texts;
    for (size_t i = 1; i < args.size(); ++i) {
        // Arguments that are not text are dropped and later ones close up: ("n", "a", nil, "b")
        // gives the handler "n" and {"a", "b"}.
        if (auto* text = std::get_if<std::string>(&args[i])) texts.push_back(*text);
    }
    // The id must be a string; std::get throws for another type.
    m_windEventCall(std::get<std::string>(args[0]), texts);
}

} // namespace kx
