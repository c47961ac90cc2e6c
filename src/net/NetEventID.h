#pragma once

#include <cstdint>

namespace kx {

// Event ids the shell knows by name; all others belong to the scripts and the server.
struct NetEventID {
    static constexpr int32_t LoginIn_Client_0 = 0;
    static constexpr int32_t ReLogin = 1;
    static constexpr int32_t CreateRole = 2;
    static constexpr int32_t LoginIn_Client_1 = 3;
    static constexpr int32_t ProtoID_Login = 9998;
    static constexpr int32_t ProtoID_MatchingFight = 20000;
    static constexpr int32_t ProtoID_DnfFight = 20001;
    static constexpr int32_t ProtoID_RefreshPos = 20003;
    static constexpr int32_t ProtoID_EnterRoom = 20004;
    static constexpr int32_t ProtoID_StartFight = 20005;
    static constexpr int32_t ProtoID_HeroMoveTo = 20006;
    static constexpr int32_t ProtoID_SetReadyState = 20007;
    static constexpr int32_t ProtoID_StartNewTurn = 20008;
    static constexpr int32_t ProtoID_FightEnd = 20009;
    static constexpr int32_t ProtoID_GetCurrentRoom = 20010;
    static constexpr int32_t ProtoID_GetRoomInfo = 20011;
    static constexpr int32_t ProtoID_CancleReady = 20012;
    static constexpr int32_t ProtoID_HeroActionEnd = 20013;
    static constexpr int32_t ProtoID_RefreshModelInfo = 20015;
    static constexpr int32_t ProtoID_SetAutoFight = 20016;
};

} // namespace kx
