#pragma once

#include "src/sdk/CoreDLLName.h"

#include <optional>
#include <string>

namespace kx {

struct DeviceType {
    static constexpr int None = 0;
    static constexpr int iPhone = 1;
    static constexpr int iPad = 2;
    static constexpr int iTouch = 3;
    static constexpr int Mac = 4;
    static constexpr int Android = 5;
    static constexpr int Windows = 6;
    static constexpr int AndroidTV = 7;
    static constexpr int WP = 8;
};

// Device facts: some from the engine's system information, the rest from the native core.
class Device {
public:
    static constexpr const char* ZUZORudaDLL = CoreDLLName::ZUZORudaDLL;
    using Text = std::optional<std::string>;

    int GetDeviceType() const { return DeviceType::Android; }
    std::string GetDeviceModel() const;
    // The last IPv4 unicast address of the interfaces as the system lists them; "" when none.
    std::string GetIP() const;
    bool HasNotchInScreen() const;
    int GetNotchWidth() const;
    int GetNotchHeight() const;
    std::string GetUdid() const;
    int GetDeviceRam() const;
    std::string GetDeviceSystem() const;
    Text GetAppVersion() const;
    Text GetAppBuild() const;
    Text GetObbPath() const;
    Text GetAndroidId() const;
    bool IsAndroid64bit() const { return sizeof(void*) == 8; }
};

} // namespace kx
