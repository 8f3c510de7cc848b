#pragma once
// A scatter point: spawnObjs strews copies of `strewnTemplate` under `parent` wherever
// rays cast straight down from random points of a disc around it meet a surface, each
// copy turned by three random angles and scaled by one random factor. Attempts are
// counted 0, 1, 2, ... while below `iteration` (2.5 makes three); a ray that meets
// nothing makes no copy.
#include "platform/core/GameObject.h"

namespace ss {

class scatterScript final : public Component {
  SS_COMPONENT(scatterScript)
 public:
  Ref<GameObject> strewnTemplate;
  Ref<GameObject> parent;
  float scatterRadius = 1;
  float minScale = 1, maxScale = 1;
  float minRot = 0, maxRot = 360;  // degrees
  float iteration = 0;

  // Returns the number of copies made.
  int spawnObjs();
};

}  // namespace ss
