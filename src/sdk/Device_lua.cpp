#include "src/sdk/Device.h"
#include "src/sdk/SdkLuaParts.h"

namespace kx::sdk_lua {

void BindDevice(lua_State* L) {
    lua::EnumBuilder(L, "DeviceType")
        .Value("None", DeviceType::None)
        .Value("iPhone", DeviceType::iPhone)
        .Value("iPad", DeviceType::iPad)
        .Value("iTouch", DeviceType::iTouch)
        .Value("Mac", DeviceType::Mac)
        .Value("Android", DeviceType::Android)
        .Value("Windows", DeviceType::Windows)
        .Value("AndroidTV", DeviceType::AndroidTV)
        .Value("WP", DeviceType::WP);
    lua::ClassBuilder<Device>(L, "Device")
        .Constructor<>()
        .Method("GetDeviceType", &Device::GetDeviceType)
        .Method("GetDeviceModel", &Device::GetDeviceModel)
        .Method("GetIP", &Device::GetIP)
        .Method("HasNotchInScreen", &Device::HasNotchInScreen)
        .Method("GetNotchWidth", &Device::GetNotchWidth)
        .Method("GetNotchHeight", &Device::GetNotchHeight)
        .Method("GetUdid", &Device::GetUdid)
        .Method("GetDeviceRam", &Device::GetDeviceRam)
        .Method("GetDeviceSystem", &Device::GetDeviceSystem)
        .Method("GetAppVersion", &Device::GetAppVersion)
        .Method("GetAppBuild", &Device::GetAppBuild)
        .Method("GetObbPath", &Device::GetObbPath)
        .Method("GetAndroidId", &Device::GetAndroidId)
        .Method("IsAndroid64bit", &Device::IsAndroid64bit);
}

} // namespace kx::sdk_lua
