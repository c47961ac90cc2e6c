/*
 * Registers Spinner under the type name that kLoginPrefab uses.
 */
#include "SampleContent.h"

#include "platform/engine/ComponentRegistry.h"

namespace kx::engine::test {

void RegisterSampleComponents() {
    ComponentRegistry::Register<Spinner>("Spinner");
}

} // namespace kx::engine::test
