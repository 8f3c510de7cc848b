#pragma once
// The scenes of src/content: the game itself and the development scenes, opened with
// --scene NAME.
namespace ss {
// The scene "game": what softserve opens unless told otherwise.
void RegisterGameScene();
// Registers every development scene with the scene manager.
void RegisterDevScenes();
void RegisterEngineDemoScene();
void RegisterPourDemoScene();
void RegisterUiDemoScene();
}  // namespace ss
