#include "redenvelope/HongbaoUI.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace ss::HongbaoStarter {

void HongbaoUI::Show(Action back) {
  handlerBack = std::move(back);
  gameObject()->SetActive(true);
}

void HongbaoUI::Hide(bool invokeHandlerBack) {
  gameObject()->SetActive(false);
  // Taken first: the action may show this window again with a new one.
  Action back = std::exchange(handlerBack, {});
  if (invokeHandlerBack && back) back();
}

}  // namespace ss::HongbaoStarter
