#pragma once
// The "content" subcommand of kxpack. Returns the process exit status: 0 on success, 1 when the
// build failed, 2 for a usage error; messages go to out and err.
#include <ostream>
#include <span>
#include <string_view>

namespace kx::kxpack {

// kxpack content PROJECT_DIR OUT_DIR --name NAME --version N [options]
int RunContentCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace kx::kxpack
