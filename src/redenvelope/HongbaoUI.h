#pragma once
// The base of every red-envelope window, on the window's root object: shown with the
// action to run when it is done, hidden with or without running it. An action runs at
// most once per showing, because hiding always clears it.
#include <functional>

#include "platform/core/Component.h"

namespace ss::HongbaoStarter {

class HongbaoUI : public Component {
 public:
  using Action = std::function<void()>;

  Action handlerBack;

  virtual void Show(Action back);
  virtual void Hide(bool invokeHandlerBack);

  // Connects the window's buttons to it; the host calls it once, when it sets up, since
  // a hidden window never wakes by itself.
  virtual void Wire() {}
};

}  // namespace ss::HongbaoStarter
