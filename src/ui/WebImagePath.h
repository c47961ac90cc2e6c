#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kx {

// Where the local copy of a web image lives: the url without "https://" and "http://", from its
// first "/" on (the host is dropped), appended to `root` ("http://cdn/img/a.png" -> root +
// "/img/a.png"). std::nullopt when the url has no path, or when its path would leave `root`: a
// ".." piece, percent-encoded or not, between "/" or "\".
std::optional<std::string> WebImageLocalPath(std::string_view root, std::string_view url);

} // namespace kx
