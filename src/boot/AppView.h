#pragma once

#include "platform/engine/Behaviour.h"

namespace kx {

// The application facade's view, attached to the scene object "GlobalGenerator" when the boot
// scene has one. The game's screens are the scripts' own; the view marks where the facade's
// scene side lives.
class AppView : public engine::Behaviour {};

} // namespace kx
