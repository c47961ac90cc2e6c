#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace kx {

// Content holds the scripts the shell runs, so it is fetched over https with the standard
// certificate checks. Plain http is taken only from this machine (development, tests) or where a
// deployment allows it explicitly.
class TransportPolicy {
public:
    static inline std::atomic<bool> AllowInsecureHttp{false};

    // Empty when `url` may be fetched; otherwise the reason, naming the URL. Texts that are not
    // http URLs (https, local paths, file:// and package entries) always pass.
    static std::string Refusal(const std::string& url);
    // "localhost", 127.0.0.0/8 or ::1 (bracketed or not).
    static bool IsLoopbackHost(std::string_view host);
};

} // namespace kx
