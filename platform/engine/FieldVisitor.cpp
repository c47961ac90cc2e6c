#include "platform/engine/FieldVisitor.h"

namespace kx::engine {
FieldVisitor::~FieldVisitor() = default;
} // namespace kx::engine
