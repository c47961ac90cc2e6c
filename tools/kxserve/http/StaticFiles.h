#pragma once

#include "tools/kxserve/http/Request.h"
#include "tools/kxserve/http/Response.h"

#include <string>

namespace kx::serve::http {

// Files under a root folder for GET and HEAD: a path with a ".." segment, or one that leads out
// of the root through a symbolic link, is not found; "/dir/" serves "dir/index.html". A single
// byte range ("Range: bytes=A-B") is answered with 206. The file is handed over open, to be sent
// without copying.
Response ServeFile(const std::string& root, const Request& request);

// The Content-Type for a file name's extension, empty when unknown.
std::string ContentTypeOf(const std::string& path);

} // namespace kx::serve::http
