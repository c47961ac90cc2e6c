#include "src/boot/AppSettings.h"

#include "platform/engine/Application.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/framework/LuaManager.h"
#include "platform/lua/ClassBuilder.h"

// What the demo's scripts need from the application beyond the shell's own classes: a way to
// end the run once the login reply has been shown, where and when a handler runs (frame number,
// main thread) for the demo's log, and the demo's switches (the settings
// "demo.<name>", e.g. --setting demo.scriptErrorAfterLogin=true).
namespace kx::demo {

namespace {

struct DemoApp {};

void BindDemoApp(lua_State* L) {
    lua::ClassBuilder<DemoApp>(L, "DemoApp")
        .Static("Quit", [](int exitCode) { engine::Application::Quit(exitCode); })
        .Static("FrameCount", [] { return engine::Time::frameCount(); })
        .Static("IsMainThread", [] { return engine::MainThread::IsCurrent(); })
        .Static("Switch", [](const std::string& name) { return AppSettings::GetBool("demo." + name); });
}

[[maybe_unused]] const bool kBound = framework::LuaManager::AddBinder(&BindDemoApp);

} // namespace

} // namespace kx::demo
