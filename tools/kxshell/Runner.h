#pragma once
// Boots an application directory in the engine and runs its frames.
#include "tools/kxshell/Options.h"

#include <ostream>

namespace kx::kxshell {

// Returns the process exit status; problems are reported on `err`.
int Run(const Options& options, std::ostream& err);

} // namespace kx::kxshell
