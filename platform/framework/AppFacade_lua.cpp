/*
 * Exposes the facade's manager lookup and command calls to Lua as static functions of one table. A
 * script function is wrapped in a C++ command, so scripts and C++ can send to each other through
 * the same table of commands. Bodies travel as std::any and are turned back into Lua values on
 * arrival.
 */
#include "platform/framework/AppFacade_lua.h"

#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/framework/LuaValue.h"
#include "platform/lua/ClassBuilder.h"

#include <functional>
#include <optional>

namespace kx::framework {

namespace {

using ScriptCommand =
    std::function<void(const std::string& name, const LuaValue& body, const std::string& type)>;

// What a script sees of a body: a value a script sent, a text, or else nil.
LuaValue BodyForScripts(const std::any& body) {
    // A std::any matches only the exact type stored, so a body sent from C++ as a const char* or
    // an int reaches the script as nil.
    if (const auto* value = std::any_cast<LuaValue>(&body)) return *value;
    if (const auto* text = std::any_cast<std::string>(&body)) return *text;
    return {};
}

} // namespace

void BindAppFacade(lua_State* L) {
    lua::ClassBuilder<AppFacade>(L, "AppFacade")
        .Static("GetManager",
                [](const std::string& name) {
                    return engine::Ref<engine::Component>(AppFacade::Instance().GetManager(name));
                })
        .Static("RegisterCommand",
                [](const std::string& name, ScriptCommand command) {
                    // Wrapped in the lambda below, an empty function would still count as
                    // registered and would throw when the command ran.
                    if (!command) return AppFacade::Instance().RemoveCommand(name);
                    AppFacade::Instance().RegisterCommand(name, [command](const Message& message) {
                        command(message.name, BodyForScripts(message.body), message.type);
                    });
                })
        .Static("RemoveCommand", [](const std::string& name) { AppFacade::Instance().RemoveCommand(name); })
        .Static("HasCommand", [](const std::string& name) { return AppFacade::Instance().HasCommand(name); })
        .Static("SendMessageCommand",
                [](const std::string& name, const LuaValue& body, std::optional<std::string> type) {
                    std::any content;
                    // A nil body becomes an empty std::any, just as when C++ sends a message
                    // without a body.
                    if (!std::holds_alternative<std::monostate>(body)) content = body;
                    return AppFacade::Instance().SendMessageCommand(name, std::move(content),
                                                                    std::move(type).value_or(""));
                });
}

} // namespace kx::framework
