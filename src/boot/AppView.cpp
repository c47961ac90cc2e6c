#include "src/boot/AppView.h"


namespace kx {

} // namespace kx
