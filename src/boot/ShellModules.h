#pragma once

#include "platform/lua/LuaApi.h"

#include <span>
#include <string_view>

namespace kx {

// The shell's modules and what each one registers: one written list, in dependency order.
//
// A module folder has at most two entry functions: `Register<Module>Components()` (its component
// types and load-time hooks, in its core library, declared in `<folder>/<Module>Components.h`)
// and `Bind<Module>Lua(lua_State*)` (its Lua classes, bases before subclasses, declared in
// `<folder>/<Module>_lua.h`). Nothing registers from a static initialiser: a module is known
// exactly when the list below has reached it, whatever the linker kept.
//
// Order: a module comes after every module it builds on, so a Lua class is always bound after
// its base (the binding toolkit refuses the other order) and a base is complete before anything
// derives from it. Component types and load-time hooks are registered in the same order (hooks
// run in registration order). The list, top to bottom (ShellModules.cpp):
//   Framework   components only; its classes are the Lua host's own (BindFrameworkLua), bound
//               into every state before the list
//   Kelp        the toolkit's frame hook; its classes
//   Audio       the mixer's listener component (the sound helper package)
//   Content     Updater and its load hook; Operation, Loadable, SkiffInfo
//   Scriptbridge  Util
//   Resources   ResourceMgrEx, ResourceManager and the asset hooks; Asset, InstantiateObject,
//               ResourceMgrEx, ResourceManager
//   Pools       ObjectPoolManager; GameObjectPool, ObjectPoolManager, PrefabLoader (on the
//               toolkit's and the engine's classes)
//   Services    QLog, SoundManager, AlarmClockManager; LuaReloadHelper, LuaConst, SoundManager,
//               AlarmClockManager, AlarmClockItem, TweenUtils, DeviceUtil (sounds are resources)
//   Net         UrlManager, ZiviMain, clientZiviApp; the network classes
//   Ui          ExUIPackage, ExLoader (on the toolkit's and the asset classes)
//   Scenes      LevelManager, PreloadManager, SceneLoader and the scene hooks; LevelManager
//   Startup     DownloadView, HealthTipsView
//   Sdk         Runloop
//   Boot        Main, Startup, GameManager, AppView and the boot hooks; AppConst, GameManager
// A new module goes below the modules it uses, and its entry functions into the list.
//
// Applications: an application's own module (a native module opened by the runner, or code of
// an engine embedding the shell) is added with AddApplicationModule and comes after every shell
// module, in the order added, so its classes may derive from any shell class.
//
// InstallShellModules registers every module's components and hooks and makes the Lua host bind
// every module into each state it opens. Call it once, before the first scene loads; calling it
// again registers only the application modules added since. Main thread only.
struct ShellModule {
    std::string_view name;
    void (*registerComponents)() = nullptr;  // may be null
    void (*bindLua)(lua_State* L) = nullptr; // may be null
};

// The shell's modules, in the order above.
std::span<const ShellModule> ShellModules();

// The shell's modules, then the application modules added so far.
std::span<const ShellModule> AllModules();

// Adds an application's module after every module added before it. Once the shell is installed,
// its components are registered at once and its classes are bound into the next state the Lua
// host opens.
void AddApplicationModule(const ShellModule& module);

void InstallShellModules();

// Binds every module of AllModules() into L, in order (what the Lua host runs after its own
// classes; see framework::LuaManager::SetBinder).
void BindAllModules(lua_State* L);

} // namespace kx

// The one C entry of an application's native module (see docs/formats.md, "Native module"): the
// runner opens the module named by the application's app.json, then calls this once, after the
// shell is installed and before the first scene loads. The module adds itself with
// kx::AddApplicationModule (it links the shell library, so it reaches the runner's registries).
// Returns 0 on success; anything else stops the start, like a missing module does.
extern "C" int KxAppModuleMain(void);

namespace kx {
inline constexpr const char* kAppModuleEntry = "KxAppModuleMain";
} // namespace kx
