#pragma once

#include <cstdint>
#include <string>

namespace kx::serve::http {

struct Listener {
    int fd = -1;
    uint16_t port = 0; // the port bound (the free one picked for port 0)
};

// A non-blocking listening socket on host:port, taken exclusively (address reuse only skips the
// wait after a previous run; no port sharing), with the system's full backlog. Throws
// runtime_error "cannot listen on HOST:PORT (<what>): <reason>".
Listener Listen(const std::string& host, uint16_t port, const std::string& what);

} // namespace kx::serve::http
