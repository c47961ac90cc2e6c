#include "src/boot/AppView.h"

#include "platform/engine/ComponentRegistry.h"

namespace kx {

KX_REGISTER_COMPONENT(AppView);

} // namespace kx
