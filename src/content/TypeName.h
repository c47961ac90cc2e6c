#pragma once

#include <string>
#include <typeinfo>

namespace kx {

// The class name of a type without its namespaces ("DownloadBundle"), as the content logs show it.
std::string ClassName(const std::type_info& type);

} // namespace kx
