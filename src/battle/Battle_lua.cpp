/*
 * Registers all battle classes by running the five binders in turn.
 */
#include "src/battle/Battle_lua.h"

namespace kx::battle {

void BindBattleLua(lua_State* L) {
    BindBattleConst(L);
    BindUtilityHelper(L);
    BindBattleData(L);
    BindBattleScene(L);
    BindBattleObjects(L);
}

} // namespace kx::battle
