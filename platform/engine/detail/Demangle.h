#pragma once
// C++ names as people read them, for log lines and registrations. Internal to platform/engine.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kx::engine::detail {

// The demangled form of a mangled name (a type_info name, a symbol); the name itself when it
// does not demangle.
inline std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

} // namespace kx::engine::detail
