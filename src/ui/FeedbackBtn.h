#pragma once
// The feedback button: shown only when there is a contact text. The text comes from the
// publisher's local configuration "Feedback", or, when the publisher has none, from the
// asset "Feedback.txt"; it is read once per run.
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace ss {

class FeedbackBtn final : public Component {
  SS_COMPONENT(FeedbackBtn)

 public:
  static inline std::optional<std::string> feedbackInfo;
  static const std::string& FeedbackInfo();
  // The panel opens through the button's own wiring in the scene.
  void Click() {}

 protected:
  void Awake() override;
};

}  // namespace ss
