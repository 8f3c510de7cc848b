#include "content/DevScenes.h"

namespace ss {

void RegisterDevScenes() {
  RegisterEngineDemoScene();
  RegisterPourDemoScene();
}

}  // namespace ss
