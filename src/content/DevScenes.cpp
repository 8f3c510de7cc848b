/*
 * Registers the three demo scenes, leaving the game's to RegisterGameScene.
 */
#include "content/DevScenes.h"

namespace ss {

void RegisterDevScenes() {
  RegisterEngineDemoScene();
  RegisterPourDemoScene();
  RegisterUiDemoScene();
}

}  // namespace ss
