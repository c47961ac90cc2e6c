/*
 * Hands Toolkit::Install to the engine's list of functions run at load time.
 */
#include "platform/kelp/KelpComponents.h"

#include "platform/engine/RunAtLoad.h"
#include "platform/kelp/Toolkit.h"

namespace kx::kelp {

void RegisterKelpComponents() {
    engine::RunAtLoad::Register(&Toolkit::Install);
}

} // namespace kx::kelp
