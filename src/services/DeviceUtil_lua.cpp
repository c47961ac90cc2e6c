#include "platform/lua/ClassBuilder.h"
#include "src/services/DeviceUtil.h"
#include "src/services/Services_lua.h"

namespace kx {

void BindDeviceUtil(lua_State* L) {
    lua::ClassBuilder<DeviceUtil>(L, "DeviceUtil")
        .StaticReadOnly("NetAvailable", &DeviceUtil::NetAvailable)
        .StaticReadOnly("IsWifi", &DeviceUtil::IsWifi)
        .StaticReadOnly("GetSystemLanguage", &DeviceUtil::GetSystemLanguage)
        .StaticReadOnly("UUID", &DeviceUtil::UUID)
        .StaticReadOnly("DeviceModel", &DeviceUtil::DeviceModel)
        .StaticReadOnly("SystemVersion", &DeviceUtil::SystemVersion)
        .StaticReadOnly("DeviceType", &DeviceUtil::DeviceType)
        .StaticReadOnly("IpAddress", &DeviceUtil::IpAddress)
        .StaticReadOnly("MacAddress", &DeviceUtil::MacAddress);
}

} // namespace kx
