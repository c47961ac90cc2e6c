#include "SampleContent.h"

namespace kx::engine::test {
KX_REGISTER_COMPONENT_AS(Spinner, "Spinner");
} // namespace kx::engine::test
