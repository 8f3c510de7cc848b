#pragma once
// The new-user envelope: 8.88元 and a claim button, which pays the envelope once and
// opens the withdrawal window with this window's completion action.
#include "platform/core/Object.h"
#include "redenvelope/HongbaoUI.h"

namespace ss {
class Button;
class Label;
}  // namespace ss

namespace ss::HongbaoStarter {

class HongbaoWin final : public HongbaoUI {
  SS_COMPONENT(HongbaoWin)

 public:
  Ref<Label> txtAmount;
  Ref<Button> btnClaim;

  void Show(Action back) override;
  void OnClick_ButtonClaim();
  void Wire() override;
};

}  // namespace ss::HongbaoStarter
