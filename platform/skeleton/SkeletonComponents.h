#pragma once

namespace kx::skeleton {

// SkeletonAnimation under "SkeletonAnimation", with the MeshRenderer it draws through.
void RegisterSkeletonComponents();

} // namespace kx::skeleton
