#pragma once
// Moved to src/util/text; kept until its last includers switch.
#include "src/util/text/Text.h"
