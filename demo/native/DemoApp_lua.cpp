#include "demo/native/DemoModule.h"

#include "platform/engine/Application.h"
#include "platform/lua/ClassBuilder.h"

// What the demo's scripts need from the application beyond the shell's own classes: a way to
// end the run once the login reply has been shown.
namespace kx::demo {

namespace {
struct DemoApp {};
} // namespace

void BindDemoLua(lua_State* L) {
    lua::ClassBuilder<DemoApp>(L, "DemoApp").Static("Quit", [](int exitCode) {
        engine::Application::Quit(exitCode);
    });
}

} // namespace kx::demo
