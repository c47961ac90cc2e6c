#pragma once
// Reachability from the machine's network interfaces, where no routing table can be read.
#include "platform/engine/Application.h"

#include <string>
#include <vector>

namespace kx::engine {

struct NetworkInterface {
    std::string name;
    bool up = false; // administratively up and running
    bool loopback = false;
    bool hasAddress = false; // has an IPv4 or IPv6 address
};

// The interfaces getifaddrs reports, one entry per interface name.
std::vector<NetworkInterface> ReadNetworkInterfaces();
// Not reachable without an up, non-loopback interface with an address; carrier data when all
// such interfaces are mobile-data links (wwan*, rmnet*, ccmni*, ppp*), local area otherwise.
NetworkReachability ClassifyReachability(const std::vector<NetworkInterface>& interfaces);

} // namespace kx::engine
