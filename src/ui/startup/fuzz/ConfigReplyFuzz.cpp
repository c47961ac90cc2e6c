// The configuration server's reply as the update screen takes it in.
#include "src/ui/startup/DownloadView.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/framework/AppFacade.h"
#include "src/net/UrlManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (kx::engine::Debug::SetConsoleEcho(false), true);
    (void)quiet;
    (void)kx::DownloadView::ApplyConfigReply(std::string(reinterpret_cast<const char*>(data), size));
    // A fresh manager per input, so one input's data never meets the next one's.
    auto& facade = kx::framework::AppFacade::Instance();
    if (kx::UrlManager* urls = facade.GetManager<kx::UrlManager>()) kx::engine::DestroyImmediate(urls);
    facade.RemoveManager<kx::UrlManager>();
    return 0;
}
