/*
 * Binds the SDK hub and some of its services to Lua. Scripts call the static functions on
 * SDKCenter, which go through GetInstance, so the first call builds the hub with all its services
 * if nothing has done so before. The services come back as shared pointers, so a script's
 * reference keeps its object alive.
 */
#include "src/sdk/SDKCenter.h"
#include "src/sdk/SdkLuaParts.h"

namespace kx::sdk_lua {

void BindServices(lua_State* L) {
    using Text = GameAnalysis::Text;
    lua::ClassBuilder<GameAnalysis>(L, "GameAnalysis")
        .Constructor<>()
        .Method("Prepare", &GameAnalysis::Prepare)
        .Method("GetOtherInfo", [](GameAnalysis& g, Text key) { return g.GetOtherInfo(key); })
        .Method("SetOtherInfo", [](GameAnalysis& g, Text key, Text value) { g.SetOtherInfo(key, value); })
        .Method("Commit", &GameAnalysis::Commit);
    // Reached through the hub's accessors only; the scripts hold them without using them.
    lua::ClassBuilder<Share>(L, "Share");
    lua::ClassBuilder<Push>(L, "Push");
    // Registered without members: this binding gives scripts neither the voice requests nor the
    // handler fields.
    lua::ClassBuilder<GameVoice>(L, "GameVoice");
}

namespace {

// Every call makes a new shared pointer with its own count, so the count drops to zero again and
// again. The empty deleter keeps that from deleting the hub.
std::shared_ptr<SDKCenter> Hub() {
    // The hub is never destroyed; the scripts only borrow it.
    return std::shared_ptr<SDKCenter>(SDKCenter::GetInstance(), [](SDKCenter*) {});
}

} // namespace

void BindSDKCenter(lua_State* L) {
    lua::ClassBuilder<SDKCenter>(L, "SDKCenter")
        .Static("GetInstance", &Hub)
        .Static("GetAccount", [] { return SDKCenter::GetInstance()->GetAccount(); })
        .Static("GetShare", [] { return SDKCenter::GetInstance()->GetShare(); })
        .Static("GetPush", [] { return SDKCenter::GetInstance()->GetPush(); })
        .Static("GetGameAnalysis", [] { return SDKCenter::GetInstance()->GetGameAnalysis(); })
        .Static("GetBugReport", [] { return SDKCenter::GetInstance()->GetBugReport(); })
        .Static("GetGameVoice", [] { return SDKCenter::GetInstance()->GetGameVoice(); })
        .Static("GetDevice", [] { return SDKCenter::GetInstance()->GetDevice(); })
        .Static("SetGameAnalysis", [](std::shared_ptr<GameAnalysis> analysis) {
            // Replaces the hub's pointer only; the former object lives on while a script or other
            // owner still holds it. A null pointer would be stored as it is.
            SDKCenter::GetInstance()->SetGameAnalysis(std::move(analysis));
        });
}

} // namespace kx::sdk_lua
