#pragma once
// Network facts of the machine, read from the OS at each call: the IPv4 addresses of every
// interface (getifaddrs, in the system's order), each interface's kind and hardware address
// (/sys/class/net/IF), and the interface of the default route (/proc/net/route). Any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {

struct InterfaceAddress {
    std::string interfaceName;
    std::string address; // dotted IPv4 text
};

// Every IPv4 unicast address of every interface, in the order the system lists them. The one
// walk behind the scripts' and the SDK's address facts.
std::vector<InterfaceAddress> ReadIPv4Addresses();

struct InterfaceDetails {
    std::string name;
    std::string description;     // the driver's name when the system tells it, else the name
    std::string typeName;        // "Loopback", "Ethernet", "Wireless80211", "Ppp", "Tunnel", "Unknown"
    std::string hardwareAddress; // "AABBCCDDEEFF" (upper-case hex, no separators); empty when none
};

// Every interface once, in the order the system lists them first.
std::vector<InterfaceDetails> ReadInterfaceDetails();

// The interface of the default route in a /proc/net/route text (the first with destination 0
// and the usable flag), or nothing.
std::optional<std::string> DefaultRouteInterfaceIn(std::string_view routeTable);
// The same read from /proc/net/route; nothing when the file cannot be read.
std::optional<std::string> DefaultRouteInterface();
// Whether /proc/net/route could be read at all.
bool RouteTableReadable();
// /sys/class/net/NAME/wireless exists.
bool IsWirelessInterface(const std::string& name);
// Mobile-data links: wwan*, rmnet*, ccmni*, ppp*.
bool IsMobileDataInterface(std::string_view name);

} // namespace kx::engine
