#include "src/net/NetComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/net/UrlManager.h"
#include "src/net/ZiviMain.h"
#include "src/net/clientZiviApp.h"

namespace kx {

void RegisterNetComponents() {
    engine::ComponentRegistry::Register<UrlManager>("UrlManager");
    engine::ComponentRegistry::Register<ZiviMain>("ZiviMain");
    engine::ComponentRegistry::Register<clientZiviApp>("clientZiviApp");
}

} // namespace kx
