#pragma once

#include "platform/lua/Handles.h"
#include "src/resources/Asset.h"

#include <optional>

namespace kx {

void BindAsset(lua_State* L);

// A script's completion function for a handle: called once with the handle, then disposed.
// Empty for nil.
Asset::Callback ScriptAssetCallback(const std::optional<lua::LuaFunction>& function);

} // namespace kx
