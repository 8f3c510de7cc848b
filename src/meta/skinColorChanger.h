#pragma once
// Gives a customer's skin (its head and hands) one of the skin materials, the same for a
// given stored level, drawn like randomCustomer's pick with the level as the seed.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace ss {

class MeshRenderer;

class skinColorChanger final : public Component {
  SS_COMPONENT(skinColorChanger)

 public:
  std::vector<MaterialPtr> skinMats;
  std::vector<Ref<MeshRenderer>> smr;

  // The index into `count` materials for `level` (the generator left as it was).
  static int Pick(std::int32_t level, int count);

 protected:
  void Start() override;
};

}  // namespace ss
