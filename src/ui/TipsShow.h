#pragma once
// The tip: one reusable label that shows a text for a while and hides. A new text
// replaces the one showing and starts its own full wait. The wait is game time, so a tip
// shown while the game stands still stays until it runs again.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ss {

class Label;

class TipsShow final : public Component {
  SS_COMPONENT(TipsShow)

 public:
  Ref<Label> tips;

  void Show(const std::string& text, float time);

 private:
  Routine ShowFor(std::string text, float time);
  RoutineHandle showing_;
};

}  // namespace ss
