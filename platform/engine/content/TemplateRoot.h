#pragma once
// Where loaded templates live: under one inactive root object kept across scene loads, so a
// template's components never wake or update, Find and FindObjectOfType skip it, and
// Instantiate copies it (active, as stored) into the active scene. Main thread only.
#include "platform/engine/Transform.h"

namespace kx::engine {

// The holder's transform; made again when it was destroyed (e.g. by Engine::Reset).
Transform& TemplateRoot();

} // namespace kx::engine
