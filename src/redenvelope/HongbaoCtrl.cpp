/*
 * Settles the red envelope switch, then either opens a window or calls the caller back. The
 * callback goes to the window when one is shown and otherwise runs at once, so a caller can wait
 * on it in both cases.
 */
#include "redenvelope/HongbaoCtrl.h"

#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/services/Publisher.h"
#include "redenvelope/HongbaoData.h"
#include "redenvelope/HongbaoUIs.h"
#include "redenvelope/HongbaoWin.h"
#include "redenvelope/PlatformUtil.h"
#include "redenvelope/TixianWin.h"

namespace ss::HongbaoStarter {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void HongbaoCtrl::CheckShowHongbao(Action handlerBack) {
  PlatformUtil::GetGameConfigs(
      [handlerBack = std::move(handlerBack)](bool result) {
        if (result) {
          // A missing parameter reads as "0", and only the exact text "1" turns the switch on.
          const std::string v = PlatformUtil::GetGameParamValue("hbsh", "0");
          isEnable = v == "1";
          Log::Info("@@@@@@@@@ hbsh = " + v);
        } else {
          Publisher* sdk = Publisher::Current();
          const std::string id = sdk ? sdk->BuyUserId() : std::string();
          Log::Info("@@@@@@@@@ GetBuyUserId = " + id);
          isEnable = id == "default";
        }
        Log::Info(std::string("@@@@@@@@@ HongbaoCtrl.isEnable = ") + TrueFalse(isEnable));
        // Must follow the assignment of isEnable, which ShowHongbaoWin reads.
        ShowHongbaoWin(handlerBack);
      },
      kParamsVersion);
}

void HongbaoCtrl::ShowHongbaoWin(Action handlerBack) {
  Log::Info(std::string("@@@@@@@@@ ShowHongbaoWin ") + TrueFalse(isEnable));
  if (isEnable && !HongbaoData::inst().gotNewUserHongbao) {
    // Without its windows (the template missing, logged) the caller is not kept waiting.
    if (HongbaoUIs* host = HongbaoUIs::inst()) {
      // The callback is moved only on the path that returns, so the call at the end still has it
      // intact.
      host->Show<HongbaoWin>(std::move(handlerBack));
      return;
    }
  }
  if (handlerBack) handlerBack();
}

void HongbaoCtrl::ShowTixianWin(Action handlerBack) {
  if (isEnable) {
    if (HongbaoUIs* host = HongbaoUIs::inst()) {
      host->Show<TixianWin>(std::move(handlerBack));
      return;
    }
  }
  if (handlerBack) handlerBack();
}

}  // namespace ss::HongbaoStarter
