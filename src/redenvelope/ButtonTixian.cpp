/*
 * Keeps the button's scale in step with the red envelope switch and turns a press into a request
 * for the withdrawal window, with an event before it and one when the callback comes back.
 */
#include "redenvelope/ButtonTixian.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "redenvelope/HongbaoCtrl.h"

namespace ss::HongbaoStarter {

void ButtonTixian::Awake() {
  // Prunes handles whose button is gone, so the static list does not grow from scene to scene.
  std::erase_if(live_, [](const Ref<ButtonTixian>& b) { return !b.get(); });
  live_.emplace_back(this);
}

ButtonTixian* ButtonTixian::First() {
  for (const Ref<ButtonTixian>& b : live_)
    if (ButtonTixian* button = b.get()) return button;
  return nullptr;
}

void ButtonTixian::Start() {
  initScale = gameObject()->transform().localScale();
  if (auto* button = gameObject()->GetComponent<Button>()) {
    button->onClick.RemoveAllListeners();
    // The listener holds a handle, not this, so a late call finds null.
    button->onClick.AddListener([self = Ref<ButtonTixian>(this)] {
      if (ButtonTixian* b = self.get()) b->OnClickButton();
    });
  }
}

void ButtonTixian::Update() {
  gameObject()->transform().SetLocalScale(HongbaoCtrl::isEnable ? initScale : Vector3{0, 0, 0});
}

void ButtonTixian::OnClickButton() {
  if (!HongbaoCtrl::isEnable) return;
  Log::Info("@@@@@@@@@ ShowTixianWin");
  onShowTixianWin.Invoke();
  HongbaoCtrl::ShowTixianWin([self = Ref<ButtonTixian>(this)] {
    // The button may be gone by the time the window closes, so it is looked up again.
    if (ButtonTixian* b = self.get()) b->onBackFromTixianWin.Invoke();
    Log::Info("@@@@@@@@@ ShowTixianWin Back");
  });
}

}  // namespace ss::HongbaoStarter
