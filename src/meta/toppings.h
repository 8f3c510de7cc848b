#pragma once
// A topping model's random colour: before its first frame the model's material takes
// one of `toppingColors`, chosen uniformly by the engine's generator. The material is
// made the model's own first, so copies of one template each keep their colour.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace ss {

class toppings final : public Component {
  SS_COMPONENT(toppings)
 public:
  std::vector<Color> toppingColors;

 protected:
  void Start() override;
};

}  // namespace ss
