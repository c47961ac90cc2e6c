/*
 * Makes the network client usable from Lua by describing it to the class builder for the given
 * state. Members whose C++ signature suits a script are bound directly, and lambdas adapt the
 * rest. Calls carrying request arguments pass through ArgsOf first, so the client receives a
 * RequestArgs value even when the script gives none.
 */
#include "src/net/NetLua.h"

#include "src/net/JsonLua.h"
#include "src/net/RequestArgsLua.h"
#include "src/net/ZiviClient.h"

#include "platform/engine/Exceptions.h"
#include "platform/lua/Lua.h"

#include <optional>

namespace kx::net_lua {
namespace {

RequestArgs ArgsOf(std::optional<RequestArgs> args) {
    // An omitted argument list becomes an empty one: SendClientCall(5) in a script reaches the
    // client as event 5 with empty RequestArgs.
    return args ? std::move(*args) : RequestArgs{};
}

} // namespace

void RegisterZiviClient(lua_State* L) {
    // The getters return by value, so netDatas hands over a copy of the vector whose entries still
    // point to the same JSON values.
    lua::ClassBuilder<ZiviClient>(L, "ZiviClient")
        .Static("New", [] { return ZiviClient::Create(); })
        .StaticReadOnly("app", [] { return ZiviClient::app; })
        .StaticReadOnly("netDatas", [] { return ZiviClient::netDatas; })
        .Method("ConnectServer", &ZiviClient::ConnectServer)
        .Method("SendClientCall",
                [](ZiviClient& client, int32_t event, std::optional<RequestArgs> args) {
                    client.SendClientCall(event, ArgsOf(std::move(args)));
                })
        .Method("SaveRequestToCache",
                [](ZiviClient& client, int32_t event, std::optional<RequestArgs> args) {
                    client.SaveRequestToCache(event, ArgsOf(std::move(args)));
                })
        .Method("SendRequestToCache", &ZiviClient::SendRequestToCache)
        .Method("ClearRequestCache", &ZiviClient::ClearRequestCache)
        .Static("AnalyzeTableToJson",
                [](const RequestValue& value) {
                    // get_if yields null when the value holds anything but a table, which becomes
                    // the script's error; otherwise the first star reaches the shared pointer, the
                    // second the table.
                    auto* table = std::get_if<std::shared_ptr<const RequestTable>>(&value);
                    if (!table) throw ArgumentException("AnalyzeTableToJson expects a table");
                    return ZiviClient::AnalyzeTableToJson(**table);
                })
        .Method("Close", &ZiviClient::Close)
        .Method("reset", &ZiviClient::reset)
        .Method("destroy", &ZiviClient::destroy)
        .Method("IsConnecting", &ZiviClient::IsConnecting)
        .Method("OnEnterGameStatus", &ZiviClient::OnEnterGameStatus)
        .Method("OnDisconnected", &ZiviClient::OnDisconnected)
        .Method("OnRegister", &ZiviClient::OnRegister)
        .Method("OnRemove", &ZiviClient::OnRemove)
        .Method("initZiviClient", &ZiviClient::initZiviClient)
        .Method("installEvents", &ZiviClient::installEvents)
        .Static("CreateHTTPRequest", [](std::shared_ptr<HttpData> data, lua::LuaFunction callback) {
            return ZiviClient::CreateHTTPRequest(std::move(data), DoneCallback(std::move(callback)));
        });
}

} // namespace kx::net_lua
