#pragma once

namespace kx {

// The client services' component types: "QLog", "SoundManager" and "AlarmClockManager".
void RegisterServicesComponents();

} // namespace kx
