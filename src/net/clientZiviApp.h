#pragma once

#include "src/net/JsonValue.h"
#include "src/net/ZiviMain.h"

#include <functional>
#include <string>
#include <vector>

namespace kx {

// The bridge from queued network events to the three handlers the scripts register. A handler
// that fails throws, and the queue logs it.
class clientZiviApp : public ZiviMain {
public:
    using NetPacketCall = std::function<void(int32_t id, int32_t code, const JsonPtr& payload)>;
    using ConnectStateCall = std::function<void(bool connected)>;
    using WindEventCall = std::function<void(const std::string& id, const std::vector<std::string>& args)>;

    // Each Set releases the previous handler first.
    void SetNetPacketCall(NetPacketCall call);
    void RemoveNetPacketCall() { m_netPacketCall = nullptr; }
    void SetConnectStateCall(ConnectStateCall call);
    void RemoveConnectStateCall() { m_connectStateCall = nullptr; }
    void SetWindEventCall(WindEventCall call);
    void RemoveWindEventCall() { m_windEventCall = nullptr; }

    void onResourceInitFinish();
    void onConnectStatus(bool ok);
    // Fans a login batch (9998 with code 1) out into its member events.
    void onEventBackFromServer(int32_t id, int32_t code, JsonPtr payload);
    void fireServerEvent(int32_t id, int32_t code, const JsonPtr& payload);
    // (notice id, arguments...): the handler receives the id and the text arguments.
    void onWindEventToLua(const EventArgList& args);

    const EventMethodTable& GetEventMethods() const override;
    std::string ToString() const override;

protected:
    void Start() override;

private:
    NetPacketCall m_netPacketCall;
    WindEventCall m_windEventCall;
    ConnectStateCall m_connectStateCall;
};

} // namespace kx
