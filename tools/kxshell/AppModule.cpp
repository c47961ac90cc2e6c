#include "tools/kxshell/AppModule.h"

#include "src/boot/ShellModules.h"

#include <dlfcn.h>

#include <algorithm>

namespace kx::kxshell {

namespace fs = std::filesystem;

namespace {

// a inside (or equal to) b, both absolute and normal.
bool IsWithin(const fs::path& a, const fs::path& b) {
    return std::mismatch(b.begin(), b.end(), a.begin(), a.end()).first == b.end();
}

fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p).lexically_normal() : resolved;
}

} // namespace

bool IsBareModuleName(std::string_view name) {
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

fs::path ModuleFolder(const fs::path& app) {
    fs::path p = Canonical(app);
    if (p.filename().empty()) p = p.parent_path(); // "dir/" names the directory itself
    return p.parent_path();
}

bool LoadAppModule(const fs::path& app, std::string_view name, const fs::path& dataDir, std::string& error) {
    if (!IsBareModuleName(name)) {
        error = "native module '" + std::string(name) + "' is not a bare file name";
        return false;
    }
    const fs::path folder = ModuleFolder(app);
    const fs::path data = Canonical(dataDir);
    // The file itself too: a link beside the application may point into the data directory.
    if (IsWithin(folder, data) || IsWithin(Canonical(folder / std::string(name)), data)) {
        error = "native module '" + std::string(name) + "': it lies in the data directory " +
                dataDir.string() + ", where no module is opened";
        return false;
    }
    const fs::path file = folder / std::string(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "native module " + file.string() + " does not exist";
        return false;
    }
    // An absolute path: the loader's search path plays no part.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = "cannot open the native module " + file.string() + ": " + (why ? why : "unknown error");
        return false;
    }
    using Entry = int (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, kAppModuleEntry));
    if (!entry) {
        ::dlclose(handle);
        error = "native module " + file.string() + " has no entry " + kAppModuleEntry;
        return false;
    }
    if (const int status = entry(); status != 0) {
        // Left open: the entry may have registered parts of the module before it failed.
        error = "native module " + file.string() + ": " + kAppModuleEntry + " failed with " +
                std::to_string(status);
        return false;
    }
    return true; // stays open: the registries hold its functions
}

} // namespace kx::kxshell
