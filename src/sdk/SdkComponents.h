#pragma once

namespace kx {

// The SDK bridge's component type ("Runloop").
void RegisterSdkComponents();

} // namespace kx
