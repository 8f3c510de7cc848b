/*
 * Looks the tips widget up through the controller at each call and hands it the text; a missing
 * controller, widget or component ends in the same error line.
 */
#include "ui/GameInterface.h"

#include "core/gameManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "ui/TipsShow.h"

namespace ss {

void GameInterface::ShowTips(const std::string& text, float seconds) {
  gameManager* gm = gm_.get();
  GameObject* widget = gm ? gm->tipsShow.get() : nullptr;
  TipsShow* tip = widget ? widget->GetComponent<TipsShow>() : nullptr;
  if (!tip) {
    Log::Error("gameManager.tipsShow: no tips widget in the scene; the tip \"" + text + "\" is not shown");
    return;
  }
  tip->Show(text, seconds);
}

}  // namespace ss
