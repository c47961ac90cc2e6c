/*
 * Hooks the SDK code into the engine's component registry and the expansion-file reader.
 */
#include "src/sdk/SdkComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/content/ObbReader.h"
#include "src/sdk/Runloop.h"
#include "src/sdk/SDKCenter.h"

namespace kx {

void RegisterSdkComponents() {
    engine::ComponentRegistry::Register<Runloop>("Runloop");
    // A path source set earlier is kept. The lambda touches the hub only when called, so
    // registering does not create the services.
    if (!ObbReader::GetObbPath)
        ObbReader::GetObbPath = [] { return SDKCenter::GetInstance()->GetDevice()->GetObbPath().value_or(""); };
}

} // namespace kx
