/*
 * Hands the shell one module entry holding the functions that set up the demo's components and Lua
 * class.
 */
#include "demo/native/DemoModule.h"

#include "demo/native/DemoClock.h"
#include "platform/engine/ComponentRegistry.h"
#include "src/boot/ShellModules.h"

namespace kx::demo {

void RegisterDemoComponents() {
    engine::ComponentRegistry::Register<DemoClock>("DemoClock");
}

} // namespace kx::demo

// C linkage keeps the exported name unmangled.
extern "C" int KxAppModuleMain(void) {
    kx::AddApplicationModule({"Demo", &kx::demo::RegisterDemoComponents, &kx::demo::BindDemoLua});
    return 0;
}
