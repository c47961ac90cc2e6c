// A successful attempt's body on its way to the script: plain or a zipped reply.
#include "src/net/HTTPRequest.h"
#include "src/util/zip/ZipUtility.h"

#include "platform/engine/Debug.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (kx::engine::Debug::SetConsoleEcho(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const bool zipped = data[0] & 1;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    kx::HTTPResponse response;
    kx::HTTPRequest::ReadBody(response, body, zipped);
    // A response is either text or an error, never both; plain text is passed on unchanged.
    if (!response.error.empty() && !response.responseStr.empty()) std::abort();
    if (!zipped && !response.responseStr.empty() && response.responseStr != body) std::abort();
    if (response.responseStr.size() > kx::ZipUtility::MAX_OUTPUT) std::abort();
    return 0;
}
