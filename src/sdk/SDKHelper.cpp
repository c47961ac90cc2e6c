/*
 * Copies a native dictionary into an owned map by walking its keys with a cursor.
 */
#include "src/sdk/SDKHelper.h"

#include "src/sdk/SdkCore.h"

namespace kx {

SDKHelper::Map SDKHelper::ParseDictionary(void* handle) {
    Map map;
    void* keys = KX_SDK(CDictionayAllKeys)(handle);
    // Each pass fetches one key handle and uses it for both name and value; an answer other than 1
    // ends the loop.
    while (KX_SDK(CDictionayHasNext)(handle, keys) == 1) {
        void* key = KX_SDK(CDictionayNextKey)(handle, keys);
        std::optional<std::string> name = sdkcore::TakeText(KX_SDK(Safe2String)(key));
        std::optional<std::string> value = sdkcore::TakeText(KX_SDK(CDictionayNextStringValue)(handle, keys, key));
        map[name.value_or("")] = value.value_or("");
    }
    return map;
}

} // namespace kx
