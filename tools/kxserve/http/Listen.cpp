/*
 * Resolves a host and port and returns a listening socket on the first address that can be bound,
 * together with the port the system really gave. The descriptor in Listener is a plain number, so
 * the caller has to close it.
 */
#include "tools/kxserve/http/Listen.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kx::serve::http {

Listener Listen(const std::string& host, uint16_t port, const std::string& what) {
    auto fail = [&](const std::string& reason) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + " (" + what +
                                 "): " + reason);
    };
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // With an empty host, the null name and AI_PASSIVE select the wildcard address. fail throws,
    // so `found` is not used after an error.
    if (int error = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found))
        fail(gai_strerror(error));
    int lastError = 0;
    Listener listener;
    for (addrinfo* at = found; at && listener.fd < 0; at = at->ai_next) {
        int fd = socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(fd, at->ai_addr, at->ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
            // errno is kept before close, which may change it.
            lastError = errno;
            close(fd);
            continue;
        }
        listener.fd = fd;
    }
    freeaddrinfo(found);
    // If no call left an error, lastError is still 0 and EADDRNOTAVAIL is reported instead.
    if (listener.fd < 0) fail(std::strerror(lastError ? lastError : EADDRNOTAVAIL));
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listener.fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // The port is in network byte order, in a different struct for each address family.
    listener.port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                      : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    return listener;
}

} // namespace kx::serve::http
