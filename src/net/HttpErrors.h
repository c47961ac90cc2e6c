#pragma once

#include <cstdint>

namespace kx {

// Error number ranges shared by the network and SDK layers.
struct ErrorDomain {
    static constexpr int32_t Http = -1000;
    static constexpr int32_t Unzip = -2000;
    static constexpr int32_t Update = -3000;
    static constexpr int32_t RPC = -4000;
    static constexpr int32_t SDK = -5000;
    static constexpr int32_t File = -6000;
    static constexpr int32_t APK = -7000;
};

struct ErrorHttpCode {
    static constexpr int32_t HttpBadUrl = -1000;
    static constexpr int32_t HttpTimeout = -1001;
    static constexpr int32_t HttpUnsupportURL = -1002;
    static constexpr int32_t HttpCannotFindHost = -1003;
    static constexpr int32_t HttpCannotConnectToHost = -1004;
    static constexpr int32_t HttpNetworkConnectionLost = -1005;
    static constexpr int32_t HttpDNSLookupFailed = -1006;
    static constexpr int32_t HttpCannotParseResponse = -1017;
    static constexpr int32_t HttpSecureConnectionFailed = -1200;
    static constexpr int32_t HttpServerCertificateUntrusted = -1202;
    static constexpr int32_t HttpOtherError = -1999;
    static constexpr int32_t SDKAccountLoignFailed = -5000;
    static constexpr int32_t SDKAccountBindingFailed = -5001;
};

} // namespace kx
