/*
 * Condenses the system's interface list into a single reachability verdict. getifaddrs returns one
 * entry per address, so the reading step merges entries that share a name into one record. The
 * classifying step takes those records as its sole input and lets a non-mobile link win over
 * mobile data.
 */
#include "platform/engine/NetworkInterfaces.h"

#include "platform/engine/DeviceNetwork.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace kx::engine {

std::vector<NetworkInterface> ReadNetworkInterfaces() {
    std::vector<NetworkInterface> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // With eth0 listed once for IPv4 and once for IPv6, the second entry finds the first one's
        // record and updates it.
        auto it =
            std::find_if(result.begin(), result.end(), [&](const auto& i) { return i.name == a->ifa_name; });
        if (it == result.end()) {
            result.push_back({a->ifa_name});
            it = result.end() - 1;
        }
        it->up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        it->loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry can come without an address or with a link-layer one; hasAddress is never
        // lowered again, so such an entry cannot undo an earlier match.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            it->hasAddress = true;
    }
    freeifaddrs(list);
    return result;
}

NetworkReachability ClassifyReachability(const std::vector<NetworkInterface>& interfaces) {
    bool any = false, local = false;
    for (const auto& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) continue;
        any = true;
        const bool mobile = IsMobileDataInterface(i.name);
        if (!mobile) local = true;
    }
    if (!any) return NetworkReachability::NotReachable;
    return local ? NetworkReachability::ReachableViaLocalAreaNetwork
                 : NetworkReachability::ReachableViaCarrierDataNetwork;
}

} // namespace kx::engine
