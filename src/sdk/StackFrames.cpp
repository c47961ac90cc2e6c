#include "src/sdk/StackFrames.h"

#include KX_BACKTRACE_HEADER

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace kx::sdkstack {

namespace {

std::string Demangle(const char* name) {
    if (!name) return {};
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

backtrace_state* DebugInfo() {
    static backtrace_state* state = backtrace_create_state(nullptr, 1, [](void*, const char*, int) {}, nullptr);
    return state;
}

struct FrameInfo {
    std::string function;
    std::string file;
    int line = 0;
    bool found = false;
};

int OnPcInfo(void* data, uintptr_t, const char* file, int line, const char* function) {
    auto* info = static_cast<FrameInfo*>(data);
    // Inlined calls come first; the outermost function at this address is reported last.
    if (function) info->function = Demangle(function);
    if (file) {
        info->file = file;
        info->line = line;
    }
    info->found = function || file;
    return 0;
}

void OnSymbol(void* data, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
    if (symbol) static_cast<FrameInfo*>(data)->function = Demangle(symbol);
}

FrameInfo Describe(uintptr_t pc) {
    FrameInfo info;
    if (backtrace_state* state = DebugInfo()) {
        backtrace_pcinfo(state, pc, &OnPcInfo, [](void*, const char*, int) {}, &info);
        // The symbol table has the full (mangled) name where the line tables have the short one.
        FrameInfo symbol;
        backtrace_syminfo(state, pc, &OnSymbol, [](void*, const char*, int) {}, &symbol);
        if (!symbol.function.empty()) info.function = symbol.function;
    }
    if (info.function.empty()) {
        Dl_info symbol{};
        if (dladdr(reinterpret_cast<void*>(pc), &symbol) && symbol.dli_sname)
            info.function = Demangle(symbol.dli_sname);
    }
    return info;
}

} // namespace

std::vector<Frame> CurrentFrames(int skipFrames) {
    void* frames[128];
    // glibc's walker uses the same unwinder as exceptions do (libgcc's).
    const int count = backtrace(frames, 128);
    std::vector<Frame> described;
    std::size_t start = 0;
    for (int i = 1 + skipFrames; i < count; ++i) {
        // A return address points after the call: look up the call itself.
        const FrameInfo info = Describe(reinterpret_cast<uintptr_t>(frames[i]) - 1);
        described.push_back(Frame{info.function.empty() ? "??" : info.function, info.file, info.line});
        // Sanitizers wrap the runtime's throw in an interceptor of a longer name.
        const std::string_view name = info.function;
        if (name.ends_with("__cxa_throw") || name.ends_with("__cxa_rethrow")) start = described.size();
    }
    described.erase(described.begin(), described.begin() + static_cast<std::ptrdiff_t>(start));
    return described;
}

} // namespace kx::sdkstack
