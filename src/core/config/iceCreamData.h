#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace ss {

// One ice-cream shape.
struct iceCreamData {
  // The designer's name for the shape, for messages; optional in the file.
  std::string name;
  // Arm radius per revolution; only the differences between neighbours are applied, and
  // count − 1 revolutions complete the ice cream. Shared: the machine keeps this list.
  std::shared_ptr<std::vector<float>> stackRadii = std::make_shared<std::vector<float>>();
  // Decoration templates for this shape (scene objects, set by the scene builder).
  std::vector<Ref<GameObject>> decorations;
};

}  // namespace ss
