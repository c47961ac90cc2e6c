#pragma once

namespace kx {

// The start-up screens' component types ("DownloadView", "HealthTipsView").
void RegisterStartupComponents();

} // namespace kx
