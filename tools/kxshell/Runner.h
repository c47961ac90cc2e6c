#pragma once
// Boots an application package or directory in the engine and runs its frames.
#include "tools/kxshell/Options.h"

#include <ostream>

namespace kx::kxshell {

// Returns the process exit status. The screen goes to `out`; problems and the closing summary
// go to `err`.
int Run(const Options& options, std::ostream& out, std::ostream& err, bool outIsTerminal);

} // namespace kx::kxshell
