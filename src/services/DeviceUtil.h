#pragma once
// What the scripts learn about the device and its network. The facts come from the engine
// (platform/engine: system information, language, reachability by the default route's interface,
// the interfaces' addresses) and each can be overridden by a "device.*" setting, for tests and
// for emulating a phone. Main thread only.
#include "platform/engine/DeviceNetwork.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class DeviceUtil {
public:
    static bool NetAvailable();
    static bool IsWifi();
    static std::string GetSystemLanguage();
    // Never the engine's raw device id: the first 32 hex digits of SHA-256 over the application id,
    // ":" and that id, so two applications on one device get unrelated identifiers.
    static std::string UUID();
    static std::string DeviceModel();
    static std::string SystemVersion();
    static std::string DeviceType() { return "Android"; }
    static std::string IpAddress();
    static std::string MacAddress();

    // The address rules over given facts: the last IPv4 address of all; the last interface's
    // hardware address, after logging "Name = ..., Des =..., Type = ... , Mac地址 = ..." for each.
    static std::string LastIPv4(const std::vector<engine::InterfaceAddress>& addresses);
    static std::string LastHardwareAddress(const std::vector<engine::InterfaceDetails>& interfaces);

    // The settings that override the facts, by key (others are ignored):
    //   device.model, device.os, device.language (an English language name, "ChineseSimplified"),
    //   device.reachability ("NotReachable", "ReachableViaCarrierDataNetwork",
    //   "ReachableViaLocalAreaNetwork"), device.ipAddress, device.macAddress, device.uuid,
    //   device.appId (the application id the identifier is derived with).
    // An unknown language or reachability name is warned about and ignored.
    static void ApplySettings(const std::map<std::string, std::string, std::less<>>& settings);
    static void ClearOverrides();

    static constexpr std::string_view kDefaultApplicationId = "com.quillwork.kx";
};

} // namespace kx
