#pragma once

namespace kx {

// The network layer's component types ("UrlManager", "ZiviMain", "clientZiviApp").
void RegisterNetComponents();

} // namespace kx
