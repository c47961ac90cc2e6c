#pragma once
// The "app" and "bundle" subcommands of kxpack. Each returns the process exit status: 0 on
// success, 1 when the work failed, 2 for a usage error; messages go to out and err.
#include <ostream>
#include <span>
#include <string_view>

namespace kx::kxpack {

// kxpack app APP_DIR PACKAGE_FILE
int RunAppCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
// kxpack bundle BUILD.json SOURCE_DIR OUT_DIR
int RunBundleCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace kx::kxpack
