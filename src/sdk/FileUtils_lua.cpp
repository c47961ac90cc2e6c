/*
 * Registers FileUtils with Lua, so that scripts fetch the shared object through Instance and call
 * its file operations on it. No constructor is bound here, so this binding offers no way to make a
 * second object.
 */
#include "src/sdk/FileUtils.h"
#include "src/sdk/SdkLuaParts.h"

namespace kx::sdk_lua {

void BindFileUtils(lua_State* L) {
    using Text = FileUtils::Text;
    // The methods with optional text go through lambdas that take Text by value.
    // LuaGetDataFromFile gets the object as a shared pointer argument and returns nullopt when
    // that pointer is null, whereas GetDataFromFile is called on a live object.
    lua::ClassBuilder<FileUtils>(L, "FileUtils")
        .StaticReadOnly("Instance", [] { return FileUtils::Instance(); })
        .ReadOnly("SearchPathArray", &FileUtils::SearchPathArray)
        .Method("AddSearchPath", &FileUtils::AddSearchPath)
        .Method("FullPathForFilename", [](FileUtils& f, Text path) { return f.FullPathForFilename(path); })
        .Method("IsFileExists", [](FileUtils& f, Text name) { return f.IsFileExists(name); })
        .Method("IsDirectoryExists", [](FileUtils& f, Text path) { return f.IsDirectoryExists(path); })
        .Method("GetDataFromFile", [](FileUtils& f, Text path) { return f.GetDataFromFile(path); })
        .Static("LuaGetDataFromFile",
                [](std::shared_ptr<FileUtils> f, Text path) { return f ? f->GetDataFromFile(path) : std::nullopt; })
        .Method("PurgeCachedEntries", &FileUtils::PurgeCachedEntries)
        .Method("Copy", [](FileUtils& f, Text src, Text dest) { f.Copy(src, dest); })
        .Method("CreateDirectory", &FileUtils::CreateDirectory)
        .Method("GetWritablePath", &FileUtils::GetWritablePath)
        .Method("CleanDirectory", &FileUtils::CleanDirectory)
        .Method("DeleteDirectory", &FileUtils::DeleteDirectory)
        .Method("Rename", &FileUtils::Rename);
}

} // namespace kx::sdk_lua
