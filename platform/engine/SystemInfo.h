#pragma once
// Device facts. Main thread only.
#include <optional>
#include <string>

namespace kx::engine {

class SystemInfo {
public:
    // The machine's product name (DMI) when readable, else "Generic Linux Device"; settable.
    static std::string deviceModel();
    static void SetDeviceModel(std::optional<std::string> model);
    // 32 lowercase hex digits, created once and stored in the file "device-id" under the
    // persistent data path, so it is stable per data directory.
    static std::string deviceUniqueIdentifier();
    // "<system> <release> <machine>" from uname, e.g. "Linux 6.1.0 x86_64".
    static std::string operatingSystem();
    static void SetOperatingSystem(std::optional<std::string> text);
    // Physical memory in MiB.
    static int systemMemorySize();
};

} // namespace kx::engine
