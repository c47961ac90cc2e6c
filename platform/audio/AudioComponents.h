#pragma once

namespace kx::audio {

// Registers the package's component types ("AudioListener") with the engine's registry, so
// scenes and templates can name them.
void RegisterAudioComponents();

} // namespace kx::audio
