/*
 * Pays the new-user amount on the claim press and hands over to the withdrawal window. The
 * completion action travels with it, so the flow ends when that second window closes.
 */
#include "redenvelope/HongbaoWin.h"

#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "redenvelope/HongbaoData.h"
#include "redenvelope/HongbaoText.h"
#include "redenvelope/HongbaoUIs.h"
#include "redenvelope/TixianWin.h"

namespace ss::HongbaoStarter {

void HongbaoWin::Show(Action back) {
  HongbaoUI::Show(std::move(back));
  if (Label* label = txtAmount.get()) label->SetText(YuanTwoDecimals(HongbaoData::NEW_USER_HONGBAO));
}

void HongbaoWin::OnClick_ButtonClaim() {
  HongbaoData& data = HongbaoData::inst();
  // A second press (or a second envelope window) pays nothing more.
  if (!data.gotNewUserHongbao) {
    data.AddAmount(HongbaoData::NEW_USER_HONGBAO);
    data.gotNewUserHongbao = true;
    data.Save();
  }
  // Taken before Hide, which clears handlerBack. Hide(false) closes this window without running
  // the action, now owned by the local variable.
  Action back = std::exchange(handlerBack, {});
  Hide(false);
  if (HongbaoUIs* host = HongbaoUIs::inst()) host->Show<TixianWin>(std::move(back));
}

void HongbaoWin::Wire() {
  if (Button* b = btnClaim.get()) b->onClick.AddListener([self = Ref<HongbaoWin>(this)] {
      if (HongbaoWin* w = self.get()) w->OnClick_ButtonClaim();
    });
}

}  // namespace ss::HongbaoStarter
