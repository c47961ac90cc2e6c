#include "src/sdk/Device.h"

#include "src/sdk/SdkCore.h"

#include "platform/engine/SystemInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace kx {

std::string Device::GetDeviceModel() const { return engine::SystemInfo::deviceModel(); }

std::string Device::GetIP() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    std::string last;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // Unicast only: neither a multicast nor the broadcast address.
        const uint32_t host = ntohl(address->sin_addr.s_addr);
        if ((host >> 28) == 0xE || host == 0xFFFFFFFFu) continue;
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) last = text;
    }
    freeifaddrs(list);
    return last;
}

bool Device::HasNotchInScreen() const { return KX_SDK(CDeviceHasNotchInScreen)() != 0; }
int Device::GetNotchWidth() const { return KX_SDK(CDeviceGetNotchWidth)(); }
int Device::GetNotchHeight() const { return KX_SDK(CDeviceGetNotchHeight)(); }
std::string Device::GetUdid() const { return engine::SystemInfo::deviceUniqueIdentifier(); }
int Device::GetDeviceRam() const { return engine::SystemInfo::systemMemorySize(); }
std::string Device::GetDeviceSystem() const { return engine::SystemInfo::operatingSystem(); }
Device::Text Device::GetAppVersion() const { return sdkcore::TakeText(KX_SDK(CDeviceGetAppVersion)()); }
Device::Text Device::GetAppBuild() const { return sdkcore::TakeText(KX_SDK(CDeviceGetAppBuild)()); }
Device::Text Device::GetObbPath() const { return sdkcore::TakeText(KX_SDK(CDeviceGetObbPath)()); }
Device::Text Device::GetAndroidId() const { return sdkcore::TakeText(KX_SDK(CDeviceGetAndroidId)()); }

} // namespace kx
