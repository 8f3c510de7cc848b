#pragma once
// Development scenes, opened with --scene NAME.
namespace ss {
// Registers every development scene with the scene manager.
void RegisterDevScenes();
void RegisterEngineDemoScene();
void RegisterPourDemoScene();
void RegisterUiDemoScene();
}  // namespace ss
