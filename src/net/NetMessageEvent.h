#pragma once

#include "src/net/JsonValue.h"

#include <any>
#include <cstdint>

namespace kx {

struct EventArgs {
    virtual ~EventArgs() = default;
    std::any Parameter;
};

// One server event as EventManager listeners receive it.
struct NetMessageEvent : EventArgs {
    NetMessageEvent(int32_t id, int32_t retcode, JsonPtr obj)
        : m_Id(id), m_Retcode(retcode), m_Obj(std::move(obj)) {}

    int32_t m_Id = 0;
    int32_t m_Retcode = 0;
    JsonPtr m_Obj;
};

} // namespace kx
