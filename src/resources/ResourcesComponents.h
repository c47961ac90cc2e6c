#pragma once

namespace kx {

// The resources' component types ("ResourceMgrEx", "ResourceManager") and their load-time hook:
// the asset handles are plugged into the content package (InstallResourceHooks).
void RegisterResourcesComponents();

} // namespace kx
