#pragma once

#include <string>

namespace kx {

// The status code's name as error texts show it ("NotFound", "InternalServerError"); the number for
// codes without a name.
std::string HttpStatusName(long code);

} // namespace kx
