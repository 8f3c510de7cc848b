#pragma once
// The feedback panel: shows the contact text of FeedbackBtn.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class Label;

class FeedBack final : public Component {
  SS_COMPONENT(FeedBack)

 public:
  Ref<Label> info;

 protected:
  void Awake() override;
};

}  // namespace ss
