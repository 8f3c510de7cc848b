#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class GameObject;

// A cone on the counter: levels its ground pieces with its base and gives the sideways
// offset a customer holds it by.
class cone : public Component {
  SS_COMPONENT(cone)
 public:
  std::vector<Ref<GameObject>> ground;
  Ref<GameObject> baseT;
  float holdingOffset = 0;

 protected:
  void Start() override;
};

}  // namespace ss
