// A native module of a test application, built three ways: the working one (its component
// "ModuleProbe" logs, then quits with its field exitCode; its Lua class derives from the shell's
// Component), one whose entry fails, and one without an entry.
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/lua/ClassBuilder.h"
#include "src/boot/ShellModules.h"

namespace {

using namespace kx;

class ModuleProbe : public engine::Behaviour {
public:
    int exitCode = 0;
    void VisitFields(engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("exitCode", exitCode);
    }

protected:
    void Start() override {
        engine::Debug::Log("probe: started from the module");
        engine::Application::Quit(exitCode);
    }
};

[[maybe_unused]] void RegisterProbeComponents() {
    engine::ComponentRegistry::Register<ModuleProbe>("ModuleProbe");
}

[[maybe_unused]] void BindProbeLua(lua_State* L) {
    lua::ClassBuilder<ModuleProbe, engine::Component>(L, "ModuleProbe")
        .Property("exitCode", &ModuleProbe::exitCode);
}

} // namespace

#ifndef KX_PROBE_NO_ENTRY
extern "C" int KxAppModuleMain(void) {
#ifdef KX_PROBE_FAILS
    return 3;
#else
    kx::AddApplicationModule({"Probe", &RegisterProbeComponents, &BindProbeLua});
    return 0;
#endif
}
#endif
