#pragma once

namespace kx {

// Registers the module's component types with the engine's registry: "SoundManager" and
// "AlarmClockManager".
void RegisterServicesComponents();

} // namespace kx
