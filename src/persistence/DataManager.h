#pragma once
// A small scene component of the data side: on builds that are not the OPPO version it
// hides the "more games" button before the first frame.
#include "platform/core/Component.h"

namespace ss {

class DataManager : public Component {
  SS_COMPONENT(DataManager)

 public:
  bool isOppoVer = false;  // set in the scene

 protected:
  void Start() override;
};

}  // namespace ss
