#pragma once
// Logs the application's data directory before its first frame; nothing else.
#include "platform/core/Component.h"

namespace ss {

class regionSetter : public Component {
  SS_COMPONENT(regionSetter)
 public:
  void setRegion() {}

 protected:
  void Start() override;
};

}  // namespace ss
