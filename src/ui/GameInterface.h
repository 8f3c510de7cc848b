#pragma once
// The controller's interface port: tips through the scene's TipsShow, the exit panel
// through ExitPanelUI, the red envelope's check through the action the scene wiring installs.
#include <functional>
#include <string>

#include "core/GamePorts.h"
#include "platform/core/Object.h"
#include "ui/ExitPanelUI.h"

namespace ss {

class gameManager;

class GameInterface final : public InterfacePort {
 public:
  explicit GameInterface(gameManager& gm) : gm_(&gm) {}

  // The red envelope's check (HongbaoCtrl, in a folder beside this one), installed by the
  // scene wiring; nothing without it.
  std::function<void()> checkShowHongbao;
  void CheckShowHongbao() override {
    if (checkShowHongbao) checkShowHongbao();
  }
  // The tip on the controller's `tipsShow` (nothing, and an error line, without one).
  void ShowTips(const std::string& text, float seconds) override;
  // The exit panel's static flags (ExitPanelUI), and a copy of "ExitPanel".
  bool& isGameExit() override { return ExitPanelUI::isGameExit; }
  bool& isExistExit() override { return ExitPanelUI::isExistExit; }
  bool& isExistExitPanel() override { return ExitPanelUI::isExistExitPanel; }
  // Without the resource no panel exists, so the flag is cleared again.
  void OpenExitPanel() override {
    if (!ExitPanelUI::Open()) ExitPanelUI::isExistExitPanel = false;
  }

 private:
  Ref<gameManager> gm_;
};

}  // namespace ss
