#include "platform/lua/StackGuard.h"

#include <cstdio>
#include <cstdlib>

namespace kx::lua {

void StackGuard::Fail() const {
    std::fprintf(stderr, "Lua stack unbalanced: expected %d values, found %d\n", expected_, lua_gettop(L_));
    std::abort();
}

} // namespace kx::lua
