#pragma once
// The consent screen's references: its toggle, the play button with its colour and the
// controller. It has no behaviour of its own; the consent report is fbScript::gdpr.
#include "core/gameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace ss {

class gdpr : public Component {
  SS_COMPONENT(gdpr)
 public:
  Ref<Toggle> toggle;
  Ref<Button> playBtn;
  Color playBtnColor;
  Ref<gameManager> gameManagerScript;
  bool canDeactivatePlayBtn = false;
};

}  // namespace ss
