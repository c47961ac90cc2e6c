#pragma once
// What kxpack checks before it packs a project: every file the shell would read the way the
// shell reads it, so content the client would refuse never reaches a server.
//   *.lua, *.lua.txt       compiled by the LuaJIT the shell links (syntax only)
//   *_kelp.json            a UI package, through the UI toolkit's package reader
//   KelpPackageData.json   the UI package list, through the shell's reader
//   *.scene                a scene file (kx.scene/1) with a well-formed object tree
//   *.prefab               a template (kx.prefab/1): exactly one root object, well formed
#include <filesystem>
#include <string>
#include <vector>

namespace kx::kxpack {

// One refusal: "Assets/ResSource/Lua/Login.lua.txt:12: '=' expected near 'x'" (a line where the
// reader knows it).
using ContentProblems = std::vector<std::string>;

// Checks one asset given its path relative to the project (used in messages) and its bytes.
// Empty when the file is fine or of a kind nothing checks.
std::string CheckAsset(const std::string& assetPath, const std::string& bytes);

// Checks every asset of the project (paths relative to projectDir), in the given order.
ContentProblems CheckAssets(const std::filesystem::path& projectDir, const std::vector<std::string>& assets);

} // namespace kx::kxpack
