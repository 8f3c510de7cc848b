/*
 * Drives the red-envelope flow by hand and traces it in the log. Start runs the check at once,
 * adds log listeners to the withdrawal button if there is one, and binds the panel's own buttons.
 * The callbacks only log, so the order of lines shows when each flow was opened and when it ended.
 */
#include "redenvelope/Test.h"

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "redenvelope/ButtonTixian.h"
#include "redenvelope/HongbaoCtrl.h"
#include "redenvelope/HongbaoFloatTips.h"

namespace ss::HongbaoStarter {

const std::array<const char*, 3>& Test::SampleTips() {
  static const std::array<const char*, 3> tips{"fasdfasdfasdfsfadsfasdfa", "金额不足30元",
                                               "金额不足30元\nasdfadsfasdfa\n发送到发"};
  return tips;
}

void Test::Start() {
  Log::Info("@@@@@@@@@ CheckShowHongbao");
  HongbaoCtrl::CheckShowHongbao([] { Log::Info("@@@@@@@@@ CheckShowHongbao Back"); });
  if (ButtonTixian* b = ButtonTixian::First()) {
    b->onShowTixianWin.AddListener([] { Log::Info("!!!!222!!!!"); });
    b->onBackFromTixianWin.AddListener([] { Log::Info("!!!!!!!!!!!!!"); });
  }
  // One binder serves the four buttons: it skips an unset button, and the listener checks its Ref
  // at press time before calling the member.
  auto bind = [this](const Ref<Button>& button, void (Test::*click)()) {
    if (Button* btn = button.get()) btn->onClick.AddListener([self = Ref<Test>(this), click] {
        if (Test* t = self.get()) (t->*click)();
      });
  };
  bind(btnReset, &Test::OnClickButtonReset);
  bind(btnCheck, &Test::OnClickButtonCheck);
  bind(btnTixian, &Test::OnClickButtonTixian);
  bind(btnTip, &Test::OnClickButtonTip);
}

// Empties the whole default store, not only red-envelope entries.
void Test::OnClickButtonReset() { PreferenceStore::Default().DeleteAll(); }

void Test::OnClickButtonCheck() {
  Log::Info("@@@@@@@== CheckShowHongbao");
  HongbaoCtrl::CheckShowHongbao([] { Log::Info("@@@@@@@== CheckShowHongbao Back"); });
}

void Test::OnClickButtonTixian() {
  Log::Info("@@@@@@@@@ ShowTixianWin");
  HongbaoCtrl::ShowTixianWin([] { Log::Info("@@@@@@@@@ ShowTixianWin Back"); });
}

void Test::OnClickButtonTip() {
  HongbaoFloatTips::Show(SampleTips()[static_cast<std::size_t>(index)], 2);
  // Steps 0, 1, 2 and back to 0. index is static, so a new panel continues where the last one
  // stopped.
  index = (index + 1) % static_cast<int>(SampleTips().size());
}

}  // namespace ss::HongbaoStarter
