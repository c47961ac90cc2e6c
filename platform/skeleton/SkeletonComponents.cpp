#include "platform/skeleton/SkeletonComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/content/Renderers.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace kx::skeleton {

void RegisterSkeletonComponents() {
    engine::RegisterRendererComponents();
    if (!engine::ComponentRegistry::IsRegistered("SkeletonAnimation"))
        engine::ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
}

} // namespace kx::skeleton
