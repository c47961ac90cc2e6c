#pragma once
// An application's native module: a shared library named by app.json's "nativeModule", built
// against the shell library, that registers the application's components and Lua classes.
//
// The name is a bare file name ("libmygame.so": no "/", "\\" or "..") and the module is looked
// for only beside the application: in the folder that holds the package file, or the folder that
// holds the application directory. Never in the data directory (where downloaded content lives):
// an application placed there has its module refused. The module is opened once and stays open
// for the life of the process (the shell's registries keep pointers into it); its entry
// KxAppModuleMain (src/boot/ShellModules.h) runs once, after the shell's own modules are
// installed and before the first scene loads.
#include <filesystem>
#include <string>
#include <string_view>

namespace kx::kxshell {

// True for a name the application may give: a non-empty bare file name.
bool IsBareModuleName(std::string_view name);

// Where the module of the application at `app` (a package file or directory) is looked for.
std::filesystem::path ModuleFolder(const std::filesystem::path& app);

// Opens the module and runs its entry. False with the reason in `error` (no such file, not a
// bare name, inside `dataDir`, not loadable, no entry, entry failed).
bool LoadAppModule(const std::filesystem::path& app, std::string_view name,
                   const std::filesystem::path& dataDir, std::string& error);

} // namespace kx::kxshell
