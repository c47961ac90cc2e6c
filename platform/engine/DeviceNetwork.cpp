#include "platform/engine/DeviceNetwork.h"

#include "platform/engine/Ascii.h"
#include "platform/engine/AtomicFile.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace kx::engine {

namespace {

std::string SysNet(const std::string& name, const char* file) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return {};
    auto text = ReadWholeFile(std::filesystem::path("/sys/class/net") / name / file);
    return text ? std::string(TrimAscii(*text)) : std::string();
}

std::string TypeName(const std::string& name) {
    if (IsWirelessInterface(name)) return "Wireless80211";
    const std::string type = SysNet(name, "type");
    if (type == "772") return "Loopback";
    if (type == "1") return "Ethernet";
    if (type == "512") return "Ppp";
    if (type == "768" || type == "776" || type == "65534") return "Tunnel";
    return "Unknown";
}

std::string HardwareText(const std::string& colonHex) {
    std::string out;
    for (char c : colonHex)
        if (c != ':') out += static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    return out;
}

} // namespace

std::vector<InterfaceAddress> ReadIPv4Addresses() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name || !a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) result.push_back({a->ifa_name, text});
    }
    freeifaddrs(list);
    return result;
}

std::vector<InterfaceDetails> ReadInterfaceDetails() {
    std::vector<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next)
            if (a->ifa_name && std::find(names.begin(), names.end(), a->ifa_name) == names.end())
                names.emplace_back(a->ifa_name);
        freeifaddrs(list);
    }
    std::vector<InterfaceDetails> result;
    for (const std::string& name : names) {
        InterfaceDetails d;
        d.name = name;
        std::error_code ec;
        const auto driver = std::filesystem::read_symlink(
            std::filesystem::path("/sys/class/net") / name / "device/driver", ec);
        d.description = ec ? name : driver.filename().string();
        d.typeName = TypeName(name);
        d.hardwareAddress = HardwareText(SysNet(name, "address"));
        result.push_back(std::move(d));
    }
    return result;
}

std::optional<std::string> DefaultRouteInterfaceIn(std::string_view routeTable) {
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line); // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        unsigned long f = 0;
        try {
            f = std::stoul(flags, nullptr, 16);
        } catch (...) {
            continue;
        }
        if (destination == "00000000" && (f & 0x1)) return iface; // RTF_UP
    }
    return std::nullopt;
}

bool RouteTableReadable() {
    return ReadWholeFile("/proc/net/route").has_value();
}

std::optional<std::string> DefaultRouteInterface() {
    auto table = ReadWholeFile("/proc/net/route");
    if (!table) return std::nullopt;
    return DefaultRouteInterfaceIn(*table);
}

bool IsWirelessInterface(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path("/sys/class/net") / name / "wireless", ec);
}

bool IsMobileDataInterface(std::string_view name) {
    return name.starts_with("wwan") || name.starts_with("rmnet") || name.starts_with("ccmni") ||
           name.starts_with("ppp");
}

} // namespace kx::engine
