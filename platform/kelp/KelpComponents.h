#pragma once

namespace kx::kelp {

// The toolkit's load-time set-up: its frame hook (Toolkit::Install) is put in place whenever the
// engine runs its load-time functions. The toolkit has no component types.
void RegisterKelpComponents();

} // namespace kx::kelp
