// Counts C++ heap allocations (LuaJIT's own allocator is not counted), to hold bound calls to
// the promise of no allocation on their common path.

#include "LuaTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

namespace {
// Atomic because operator new may be called from any thread of the test program.
std::atomic<long> allocations{0};
} // namespace

// Replaces the global operator for the whole program, so the count includes allocations outside
// the bindings. A size of zero asks for one byte, since malloc(0) may return null, which would be
// taken for failure here.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form is replaced too, so that memory from malloc goes back through free in either
// case.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kx::lua::test {
namespace {

struct Calc {
    double Add(double a, double b) const { return a + b + bias; }
    double bias = 0.5;
};

class AllocationTest : public LuaTest {};

TEST_F(AllocationTest, CallsAcrossTheBoundaryDoNotAllocate) {
    ClassBuilder<Calc>(L, "Calc")
        .Method("Add", &Calc::Add)
        .Property("bias", &Calc::bias)
        .Static("Length", [](std::string_view text) { return text.size(); });
    lua.SetGlobal("calc", std::make_shared<Calc>());
    Run(R"(
        function Loop(n)
            local sum = 0
            for i = 1, n do
                calc.bias = i
                sum = sum + calc:Add(i, 1) + calc.bias + Calc.Length("a text longer than short strings")
            end
            return sum
        end
    )");
    // One turn adds (i + 1 + i) + i + 32, as bias equals i and the text has 32 characters. For n =
    // 1 that is 36.
    const auto expected = [](int n) { return 3.0 * n * (n + 1) / 2 + 33.0 * n; }; // sum of 3i + 33
    const LuaFunction loop = lua.GetFunction("Loop");
    // A first call before the counter is read keeps one-time work out of the measurement.
    ASSERT_EQ(loop.Call<double>(1), expected(1));
    const long before = allocations;
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(loop.Call<double>(100), expected(100));
    EXPECT_EQ(lua.Call<double>("Loop", 2), expected(2));
    EXPECT_EQ(allocations - before, 0);
}

} // namespace
} // namespace kx::lua::test
