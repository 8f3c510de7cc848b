#pragma once
// A speech bubble's emoji: each time it shows, one of `emojis` at random (not seeded: a
// bubble may differ from one showing to the next).
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace ss {

class Image;

class randomEmoji final : public Component {
  SS_COMPONENT(randomEmoji)

 public:
  std::vector<SpritePtr> emojis;
  Ref<Image> img;  // its own image, taken when shown

 protected:
  void OnEnable() override;
};

}  // namespace ss
