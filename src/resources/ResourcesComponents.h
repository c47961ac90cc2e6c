#pragma once

namespace kx {

// Registers the resource module's component types with the engine ("ResourceManager").
void RegisterResourcesComponents();

} // namespace kx
