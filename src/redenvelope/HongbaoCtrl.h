#pragma once
// Whether the red envelope is on for this run, and the doors into its windows. The game
// controller calls CheckShowHongbao at every level start on the "opposd" channel; the
// switch is the remote parameter "hbsh", or, when the fetch fails, the buy-user id
// "default". Static: the switch keeps its last value across scene loads. Main thread.
#include <functional>

namespace ss::HongbaoStarter {

class HongbaoCtrl {
 public:
  using Action = std::function<void()>;

  static inline bool isEnable = false;

  // Fetches the remote parameters (version 2), decides isEnable and then opens the
  // new-user envelope when it is due. `handlerBack` runs when there is nothing more to show.
  static void CheckShowHongbao(Action handlerBack);
  static void ShowHongbaoWin(Action handlerBack);
  static void ShowTixianWin(Action handlerBack);

  static constexpr int kParamsVersion = 2;
};

}  // namespace ss::HongbaoStarter
