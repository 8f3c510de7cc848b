#pragma once
// A fixed text: its own label shows `localisedText` from before its first frame.
#include <string>

#include "platform/core/GameObject.h"

namespace ss {

class localisation final : public Component {
  SS_COMPONENT(localisation)

 public:
  std::string localisedText;

 protected:
  void Start() override;
};

}  // namespace ss
