// What clients and files hand kxserve: a configuration request's body (first byte 0), a push
// (1), a replies file (2) or a request head (3). Bad input is refused with an exception or a
// status, never a crash.
#include "src/net/JsonValue.h"
#include "tools/kxserve/HttpSide.h"
#include "tools/kxserve/ReplyScript.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kx::serve;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 4) {
        case 0: {
            kx::serve::http::Request request;
            request.body = text;
            (void)ActionOf(request);
            break;
        }
        case 1:
            if (kx::JsonPtr push = kx::ParseJson(text)) (void)ReplyScript::ParseReply(*push, true);
            break;
        case 3: {
            using namespace kx::serve::http;
            const size_t end = FindHeadEnd(text, 0);
            HeadResult head = ParseHead(end == std::string::npos ? std::string_view(text) : std::string_view(text).substr(0, end), HeadLimits());
            if (head.request) (void)KeepsAlive(*head.request);
            break;
        }
        default: {
            ReplyScript script = ReplyScript::Parse(text);
            for (int32_t event : {1, 3, 7})
                (void)script.RepliesTo(event);
            break;
        }
        }
    } catch (const std::runtime_error&) {
        // Refused with a reason, as kxserve reports it.
    }
    return 0;
}
