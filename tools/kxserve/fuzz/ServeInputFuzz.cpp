// What clients and files hand kxserve: a configuration request's body (first byte 0), a push
// (1) or a replies file (2). Bad input is refused with an exception, never a crash.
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
        switch (data[0] % 3) {
        case 0: {
            httplib::Request request;
            request.body = text;
            (void)ActionOf(request);
            break;
        }
        case 1:
            if (kx::JsonPtr push = kx::ParseJson(text)) (void)ReplyScript::ParseReply(*push, true);
            break;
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
