/*
 * Answers questions about the device, mostly from Linux itself: a DMI file, uname and sysinfo.
 * Model and operating system can be overridden, and an override wins until it is set back to
 * std::nullopt. The overrides and the cached device id share one function-local state without a
 * lock.
 */
#include "platform/engine/SystemInfo.h"

#include "platform/engine/Application.h"
#include "platform/engine/Ascii.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace kx::engine {

namespace {

struct DeviceState {
    std::optional<std::string> model;
    std::optional<std::string> os;
    std::string idPath; // the data directory the cached id belongs to
    std::string id;
};

DeviceState& Device() {
    static DeviceState state;
    return state;
}

bool IsDeviceId(const std::string& s) {
    // Uppercase hex digits are refused as well, and a stored id that fails this test is replaced
    // by a new one.
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

std::string NewDeviceId() {
    std::random_device random;
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i)
        id += digits[random() % 16];
    return id;
}

} // namespace

std::string SystemInfo::deviceModel() {
    if (Device().model) return *Device().model;
    if (auto name = ReadWholeFile("/sys/devices/virtual/dmi/id/product_name")) {
        std::string trimmed(TrimAscii(*name));
        if (!trimmed.empty()) return trimmed;
    }
    return "Generic Linux Device";
}

void SystemInfo::SetDeviceModel(std::optional<std::string> model) {
    Device().model = std::move(model);
}

std::string SystemInfo::deviceUniqueIdentifier() {
    DeviceState& d = Device();
    const std::string& dir = Application::persistentDataPath();
    // Comparing the directory forces a new lookup after the data path changes, so one directory's
    // id is not returned for another.
    if (!d.id.empty() && d.idPath == dir) return d.id;
    d.idPath = dir;
    // Without a data directory the id lives in memory only. idPath is then empty as well, so later
    // calls return the same id until a path is set.
    if (dir.empty()) {
        d.id = NewDeviceId();
        return d.id;
    }
    const std::filesystem::path file = std::filesystem::path(dir) / "device-id";
    if (auto stored = ReadWholeFile(file)) {
        std::string id(TrimAscii(*stored));
        if (IsDeviceId(id)) return d.id = id;
    }
    d.id = NewDeviceId();
    std::string error;
    // A failed write leaves the new id cached, so it stays the same for the rest of this run.
    if (!WriteFileAtomically(file, d.id + "\n", &error))
        Debug::LogWarning("Device id not stored (" + error + "); it will change on the next run");
    return d.id;
}

void SystemInfo::SetOperatingSystem(std::optional<std::string> text) {
    Device().os = std::move(text);
}

std::string SystemInfo::operatingSystem() {
    if (Device().os) return *Device().os;
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int SystemInfo::systemMemorySize() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // The product is formed in 64 bits before dividing: 2097152 units of 4096 bytes are 8589934592
    // bytes, which gives 8192.
    return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit / (1024 * 1024));
}

} // namespace kx::engine
