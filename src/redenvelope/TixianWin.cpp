/*
 * Fills the withdrawal window's labels anew at each showing and answers its buttons. Balance and
 * amounts come from HongbaoData, the user id and the outside pages from the publisher SDK; without
 * an SDK the id stays blank and those buttons do nothing.
 */
#include "redenvelope/TixianWin.h"

#include <utility>

#include "platform/services/Publisher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "redenvelope/HongbaoData.h"
#include "redenvelope/HongbaoFloatTips.h"
#include "redenvelope/HongbaoText.h"
#include "redenvelope/HongbaoUIs.h"

namespace ss::HongbaoStarter {

void TixianWin::Show(Action back) {
  HongbaoUI::Show(std::move(back));
  Publisher* sdk = Publisher::Current();
  if (Label* l = txtAmount.get()) l->SetText(YuanTwoDecimals(HongbaoData::inst().hongbaoAmount));
  if (Label* l = txtUserId.get()) l->SetText("用户ID：" + (sdk ? sdk->UserNumber() : std::string()));
  if (Toggle* t = btnJine.get()) t->SetIsOn(true);
  // Formatted once for both labels, so the offer and the rule show the same figure: 30 gives "30元"
  // and "余额满30元即可提现".
  const std::string cash = UpToTwoDecimals(HongbaoData::TIXIAN_CASH);
  if (Label* l = txtTixianJine.get()) l->SetText(cash + "元");
  if (Label* l = txtDesc.get()) l->SetText("余额满" + cash + "元即可提现");
}

void TixianWin::OnClick_ButtonClose() {
  // Closed through the host, not by a direct Hide: the host first brings back the mini video where
  // it belongs, then hides the window and runs its completion action.
  if (HongbaoUIs* host = HongbaoUIs::inst()) host->Hide<TixianWin>();
}

void TixianWin::OnClick_ButtonSugg() {
  if (Publisher* sdk = Publisher::Current()) sdk->OpenFeedback();
}

void TixianWin::OnClick_ButtonDesc() {
  // The publisher puts its page host in front and encodes the app id.
  if (Publisher* sdk = Publisher::Current()) sdk->OpenPublisherPage("提现说明", kDescPath, "appid", sdk->AppId());
}

void TixianWin::OnClick_ButtonTixian() {
  HongbaoFloatTips::Show("余额不足" + UpToTwoDecimals(HongbaoData::TIXIAN_CASH) + "元", kShortTipSeconds);
}

void TixianWin::Wire() {
  // Each call adds a listener, so wiring a window twice would make one press act twice.
  auto bind = [this](const Ref<Button>& button, void (TixianWin::*click)()) {
    if (Button* b = button.get()) b->onClick.AddListener([self = Ref<TixianWin>(this), click] {
        if (TixianWin* w = self.get()) (w->*click)();
      });
  };
  bind(btnClose, &TixianWin::OnClick_ButtonClose);
  bind(btnSugg, &TixianWin::OnClick_ButtonSugg);
  bind(btnDesc, &TixianWin::OnClick_ButtonDesc);
  bind(btnTixian, &TixianWin::OnClick_ButtonTixian);
}

}  // namespace ss::HongbaoStarter
