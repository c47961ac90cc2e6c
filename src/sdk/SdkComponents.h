#pragma once

namespace kx {

// The SDK bridge's component type ("Runloop"); connects the expansion-file reader to the device
// service for its path.
void RegisterSdkComponents();

} // namespace kx
