#pragma once

namespace kx {

// The name the native SDK core is opened by; every service declares the same constant.
struct CoreDLLName {
    static constexpr const char* ZUZORudaDLL = "zuzoruda";
};

} // namespace kx
