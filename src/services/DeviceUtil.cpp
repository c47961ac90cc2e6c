/*
 * Answers questions about the device, its network and its identity from the engine, letting
 * configured values take precedence. ApplySettings stores the address, uuid and application id
 * overrides in one process-wide Overrides object and hands model, system, language and
 * reachability to the engine. The getters read whichever place holds the value at each call, so a
 * setting takes effect at once, and ClearOverrides resets both places.
 */
#include "src/services/DeviceUtil.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SystemInfo.h"

#include <openssl/evp.h>

#include <array>

namespace kx {

namespace {

// An empty optional means the real value is used; a present empty string is an override and is
// returned as it is.
struct Overrides {
    std::optional<std::string> ip, mac, uuid;
    std::string appId{DeviceUtil::kDefaultApplicationId};
};

Overrides& Device() {
    static Overrides o;
    return o;
}

std::string Sha256Hex(std::string_view text) {
    // Sized for the largest digest OpenSSL offers; the call reports the real length, 32 bytes for
    // SHA-256, which gives 64 characters.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so that byte 0xAF becomes "af" in the usual reading order.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::optional<engine::SystemLanguage> LanguageByName(std::string_view name) {
    // Relies on the languages being numbered from 0 without gaps and Unknown coming last; a
    // language placed after it would not be found. The match is exact, including letter case.
    for (int i = 0; i <= static_cast<int>(engine::SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<engine::SystemLanguage>(i);
        if (name == engine::ToString(language)) return language;
    }
    return std::nullopt;
}

std::optional<engine::NetworkReachability> ReachabilityByName(std::string_view name) {
    for (auto r : {engine::NetworkReachability::NotReachable,
                   engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                   engine::NetworkReachability::ReachableViaLocalAreaNetwork})
        if (name == engine::ToString(r)) return r;
    return std::nullopt;
}

} // namespace

bool DeviceUtil::NetAvailable() {
    // Carrier data counts as available too; IsWifi is the narrower test for the local network.
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool DeviceUtil::IsWifi() {
    return engine::Application::internetReachability() ==
           engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string DeviceUtil::GetSystemLanguage() {
    return engine::ToString(engine::Application::systemLanguage());
}

std::string DeviceUtil::UUID() {
    if (Device().uuid) return *Device().uuid;
    // Hashes the application id, a colon and the device identifier, then keeps the first 32 of the
    // 64 hex digits. The same pair gives the same result on every call, while another application
    // id gives a different one on the same device.
    return Sha256Hex(Device().appId + ":" + engine::SystemInfo::deviceUniqueIdentifier()).substr(0, 32);
}

std::string DeviceUtil::DeviceModel() {
    return engine::SystemInfo::deviceModel();
}

std::string DeviceUtil::SystemVersion() {
    return engine::SystemInfo::operatingSystem();
}

std::string DeviceUtil::LastIPv4(const std::vector<engine::InterfaceAddress>& addresses) {
    std::string last;
    // The last address in the list wins, and an empty list gives an empty string.
    for (const auto& a : addresses)
        last = a.address;
    return last;
}

std::string DeviceUtil::LastHardwareAddress(const std::vector<engine::InterfaceDetails>& interfaces) {
    std::string last;
    for (const auto& i : interfaces) {
        engine::Debug::Log("Name = " + i.name + ", Des =" + i.description + ", Type = " + i.typeName +
                           " , Mac地址 = " + i.hardwareAddress);
        // Overwritten by each interface, even by one with an empty address, so the result depends
        // on the order of the list.
        last = i.hardwareAddress;
    }
    return last;
}

std::string DeviceUtil::IpAddress() {
    if (Device().ip) return *Device().ip;
    return LastIPv4(engine::ReadIPv4Addresses());
}

std::string DeviceUtil::MacAddress() {
    if (Device().mac) return *Device().mac;
    return LastHardwareAddress(engine::ReadInterfaceDetails());
}

void DeviceUtil::ApplySettings(const std::map<std::string, std::string, std::less<>>& settings) {
    // Keys not listed here are skipped without a message, and settings absent from the map keep
    // what an earlier call set.
    for (const auto& [key, value] : settings) {
        if (key == "device.model") {
            engine::SystemInfo::SetDeviceModel(value);
        } else if (key == "device.os") {
            engine::SystemInfo::SetOperatingSystem(value);
        } else if (key == "device.language") {
            // An unknown name only logs a warning; the language in effect stays and the remaining
            // settings are still applied.
            if (auto language = LanguageByName(value))
                engine::Application::SetSystemLanguage(*language);
            else
                engine::Debug::LogWarning("device.language: unknown language '" + value + "'");
        } else if (key == "device.reachability") {
            if (auto r = ReachabilityByName(value))
                engine::Application::OverrideInternetReachability(*r);
            else
                engine::Debug::LogWarning("device.reachability: unknown value '" + value + "'");
        } else if (key == "device.ipAddress") {
            Device().ip = value;
        } else if (key == "device.macAddress") {
            Device().mac = value;
        } else if (key == "device.uuid") {
            // Replaces the computed identifier outright, so device.appId has no effect on UUID
            // while this is set.
            Device().uuid = value;
        } else if (key == "device.appId") {
            Device().appId = value;
        }
    }
}

void DeviceUtil::ClearOverrides() {
    // Also brings back the default application id, which changes a computed UUID if another id had
    // been set.
    Device() = Overrides{};
    // These four values live in the engine, so resetting the local object alone would leave them
    // in force.
    engine::SystemInfo::SetDeviceModel(std::nullopt);
    engine::SystemInfo::SetOperatingSystem(std::nullopt);
    engine::Application::SetSystemLanguage(std::nullopt);
    engine::Application::OverrideInternetReachability(std::nullopt);
}

} // namespace kx
