#include "demo/native/DemoModule.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/engine/content/StreamingAssets.h"
#include "src/boot/AppSettings.h"
#include "platform/lua/ClassBuilder.h"
#include "src/content/SafeName.h"
#include "src/scriptbridge/Util.h"

// What the demo's scripts need from the application beyond the shell's own classes: a way to
// end the run once the login reply has been shown, the first-run copy of the bundles the
// application ships for the bundle manager from its streaming assets into the data directory,
// where a phone keeps them, where and when a handler runs (frame number, main thread) for the
// demo's log, and the demo's switches (the settings "demo.<name>", e.g.
// --setting demo.scriptErrorAfterLogin=true).
namespace kx::demo {

namespace {
struct DemoApp {};
} // namespace

void BindDemoLua(lua_State* L) {
    lua::ClassBuilder<DemoApp>(L, "DemoApp")
        .Static("Quit", [](int exitCode) { engine::Application::Quit(exitCode); })
        .Static("InstallStreamingFile", [](const std::string& from, const std::string& to) {
            if (!IsSafeRelativeName(from) || !IsSafeRelativeName(to)) return false;
            std::string error;
            auto bytes = engine::StreamingAssets::ReadAllBytes(from, &error);
            if (!bytes) {
                engine::Debug::LogWarning("demo: cannot read " + from + ": " + error);
                return false;
            }
            const std::filesystem::path target = Util::DataPath() + to;
            std::error_code ec;
            std::filesystem::create_directories(target.parent_path(), ec);
            return engine::WriteFileAtomically(target, *bytes);
        })
        .Static("FrameCount", [] { return engine::Time::frameCount(); })
        .Static("IsMainThread", [] { return engine::MainThread::IsCurrent(); })
        .Static("Switch", [](const std::string& name) { return AppSettings::GetBool("demo." + name); });
}

} // namespace kx::demo
