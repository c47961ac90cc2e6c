#pragma once
// Per-module state resets and frame steps called by Engine. Internal to platform/engine.
namespace kx::engine::detail {

void ResetApplication();
void ResetScreenAndInput();
void ResetPlayerPrefs();
// Saves unsaved settings to the current persistent data path (before the path changes).
void FlushPlayerPrefs();
void ResetScenes();
// Runs the scene loads and unloads queued so far (Engine::Tick steps 2 and 13).
void ProcessSceneRequests();

} // namespace kx::engine::detail
