#pragma once

namespace kx {

// The client services' component type ("QLog").
void RegisterServicesComponents();

} // namespace kx
