#include "content/DevScenes.h"

namespace ss {

void RegisterDevScenes() { RegisterEngineDemoScene(); }

}  // namespace ss
