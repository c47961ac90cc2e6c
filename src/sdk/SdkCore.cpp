/*
 * Opens the native SDK library when an entry is first needed and looks up entries by name. Resolve
 * is the way in: it returns the address cached in the slot, or takes the mutex, opens the library
 * through Open and stores what it finds. One handle serves all slots and stays open once it is
 * set.
 */
#include "src/sdk/SdkCore.h"

#include "platform/engine/Exceptions.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace kx::sdkcore {

namespace {

struct Library {
    std::mutex mutex;
    void* handle = nullptr;
    std::string path;
};

Library& Lib() {
    static Library* library = new Library(); // entries may be called while statics go away
    return *library;
}

// Gives "/opt/app" for a program at "/opt/app/game"; an unreadable link gives an empty text, and
// Open then leaves this candidate out.
std::string ProgramDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Caller holds the mutex. Null (with the reason in `error`) when the library cannot be opened.
void* Open(Library& lib, std::string& error) {
    if (lib.handle) return lib.handle;
    const std::string file = LibraryFileName("zuzoruda");
    std::vector<std::string> candidates;
    // A path that was set is the sole candidate, with no fallback to the others.
    if (!lib.path.empty()) {
        candidates.push_back(lib.path);
    } else {
        if (const std::string dir = ProgramDirectory(); !dir.empty()) candidates.push_back(dir + "/" + file);
        candidates.push_back(file);
    }
    for (const std::string& candidate : candidates) {
        // Candidates with a slash are skipped when the file is missing. A bare name goes to dlopen
        // regardless, which searches the loader's own directories.
        if (candidate.find('/') != std::string::npos && !std::filesystem::exists(candidate)) continue;
        // RTLD_NOW makes unresolved function symbols fail here and not at some later call.
        lib.handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (lib.handle) return lib.handle;
        const char* reason = dlerror();
        error = reason ? reason : "cannot open " + candidate;
    }
    if (error.empty()) error = "cannot find " + file;
    return nullptr;
}

} // namespace

std::string LibraryFileName(std::string_view name) {
    return "lib" + std::string(name) + ".so";
}

// Has an effect only until the library is open, because Open returns an existing handle before it
// looks at the path.
void SetLibraryPath(std::string path) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.path = std::move(path);
}

void* Resolve(EntrySlot& slot) {
    // The acquire load pairs with the release store below, so known entries need no mutex. A
    // failed lookup stores nothing, and the next call tries again.
    if (void* known = slot.address.load(std::memory_order_acquire)) return known;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    std::string error;
    void* handle = Open(lib, error);
    if (!handle)
        throw InvalidOperationException(std::string("the native SDK entry ") + slot.name +
                                        " is not available: " + error);
    dlerror();
    void* address = dlsym(handle, slot.name);
    if (!address)
        throw InvalidOperationException(std::string("the native SDK entry ") + slot.name +
                                        " is missing from the library zuzoruda");
    slot.address.store(address, std::memory_order_release);
    return address;
}

// Takes ownership of the text: it must come from malloc, and the caller must not use the pointer
// afterwards.
std::optional<std::string> TakeText(char* text) {
    if (!text) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

} // namespace kx::sdkcore
