#include "src/services/Services_lua.h"

namespace kx {

void BindServicesLua(lua_State* L) {
    BindLuaReloadHelper(L);
    BindSoundManager(L);
    BindAlarmClock(L);
    BindTweenUtils(L);
    BindDeviceUtil(L);
}

} // namespace kx
