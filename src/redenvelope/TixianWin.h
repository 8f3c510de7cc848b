#pragma once
// The withdrawal window: the balance, the user id, the one amount on offer (30元) and the
// rule, with close, feedback, description and withdraw buttons. Withdrawing always
// answers with the floating message that the balance is short of 30元.
#include "platform/core/Object.h"
#include "redenvelope/HongbaoUI.h"

namespace ss {
class Button;
class Label;
class Toggle;
}  // namespace ss

namespace ss::HongbaoStarter {

class TixianWin final : public HongbaoUI {
  SS_COMPONENT(TixianWin)

 public:
  Ref<Label> txtAmount, txtUserId, txtTixianJine, txtDesc;
  Ref<Toggle> btnJine;
  Ref<Button> btnClose, btnSugg, btnDesc, btnTixian;

  static constexpr const char* kDescPath = "/tx/txsm.html";
  static constexpr float kShortTipSeconds = 2;

  void Show(Action back) override;
  void OnClick_ButtonClose();
  void OnClick_ButtonSugg();
  void OnClick_ButtonDesc();
  void OnClick_ButtonTixian();
  void Wire() override;
};

}  // namespace ss::HongbaoStarter
