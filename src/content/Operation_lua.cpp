/*
 * Exposes operations and their status values to Lua. Scripts can start or cancel an operation, run
 * the pass and set the completed subscribers, while status, progress and error are bound as
 * read-only.
 */
#include "platform/lua/ClassBuilder.h"
#include "src/content/Content_lua.h"
#include "src/content/LuaCompleted.h"
#include "src/content/Operation.h"

namespace kx {

void BindOperation(lua_State* L) {
    lua::EnumBuilder(L, "OperationStatus")
        .Value("Idle", OperationStatus::Idle)
        .Value("Processing", OperationStatus::Processing)
        .Value("Success", OperationStatus::Success)
        .Value("Failed", OperationStatus::Failed);

    // Current and isDone are methods in C++ but are bound as properties, so scripts read them like
    // fields.
    lua::ClassBuilder<Operation>(L, "Operation")
        .Method("Start", &Operation::Start)
        .Method("Cancel", &Operation::Cancel)
        .Static("UpdateOperations", &Operation::UpdateOperations)
        .ReadOnly("Current", &Operation::Current)
        .Property("completed", &LuaCompleted<Operation>::Get, &LuaCompleted<Operation>::Set)
        .ReadOnly("error", &Operation::error)
        .ReadOnly("isDone", &Operation::isDone)
        .ReadOnly("progress", &Operation::progress)
        .ReadOnly("status", &Operation::status);
}

} // namespace kx
