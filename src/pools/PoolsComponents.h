#pragma once

namespace kx {

// Registers the pools' component types ("ObjectPoolManager") with the engine.
void RegisterPoolsComponents();

} // namespace kx
