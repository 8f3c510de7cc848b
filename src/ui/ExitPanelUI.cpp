#include "ui/ExitPanelUI.h"

#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/services/Publisher.h"
#include "platform/ui/Button.h"

namespace ss {

bool ExitPanelUI::QuitsTheApp() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

GameObject* ExitPanelUI::Open() {
  GameObject* source = Resources::Load("ExitPanel");
  if (!source) return nullptr;
  GameObject* panel = Instantiate(source);
  panel->SetActive(true);
  return panel;
}

void ExitPanelUI::Awake() {
  // Only copies wake: the template stays inactive.
  awake_ = true;
  if (listening_) return;
  listening_ = true;
  // Through a handle: the copy of the template re-points it to the copy.
  Ref<ExitPanelUI> self = this;
  auto wire = [&](Ref<Button>& b, void (ExitPanelUI::*action)()) {
    if (Button* button = b.get()) button->onClick.AddListener([self, action] {
      if (ExitPanelUI* panel = self.get()) (panel->*action)();
    });
  };
  wire(btnYes, &ExitPanelUI::Btn_Yes);
  wire(btnNo, &ExitPanelUI::Btn_No);
  wire(btnClose, &ExitPanelUI::Btn_Close);
}

void ExitPanelUI::OnDestroy() {
  // A panel that goes with a scene load no longer exists either: the next back key makes one.
  if (awake_) isExistExitPanel = false;
}

void ExitPanelUI::Dismiss() {
  isExistExitPanel = false;
  Time::SetTimeScale(1);
  Destroy(gameObject());
}

void ExitPanelUI::Btn_Yes() {
  Dismiss();
  if (!QuitsTheApp()) return;
  if (Publisher* publisher = Publisher::Current()) publisher->QuitApp();
}

void ExitPanelUI::Btn_No() {
  Dismiss();
  gameManager* gm = gameManager::Instance.get();
  if (gm && gm->CheckShowMiniVideo()) gm->ShowMiniVideo();
}

void ExitPanelUI::Btn_Close() { Btn_No(); }

}  // namespace ss
