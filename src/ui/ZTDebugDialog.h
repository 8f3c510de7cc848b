#pragma once
// The hidden debug button: on an object with a MultiClickButton, so only a quick run of
// ten taps opens the publisher's debug dialog.
#include "platform/core/Component.h"

namespace ss {

class ZTDebugDialog final : public Component {
  SS_COMPONENT(ZTDebugDialog)

 public:
  void BtnClick();

 protected:
  void Awake() override;

 private:
  bool listening_ = false;
};

}  // namespace ss
