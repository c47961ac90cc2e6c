#pragma once

namespace kx {

// The engine clock as the content package reads it, so a manual clock drives it in tests.
double NowMilliseconds();
float RealtimeSinceStartup();

} // namespace kx
