#pragma once
// The controller's interface port: tips through the scene's TipsShow. The red envelope
// and the exit panel are still the seams they were: they arrive with their windows.
#include <functional>
#include <string>

#include "core/GamePorts.h"
#include "platform/core/Object.h"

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
  // Seam: the exit panel arrives with the service panels. Its flags are static: they
  // outlive the scene reloads of the levels.
  bool& isGameExit() override { return gameExit_; }
  bool& isExistExit() override { return existExit_; }
  bool& isExistExitPanel() override { return existExitPanel_; }
  void OpenExitPanel() override {}

 private:
  Ref<gameManager> gm_;
  static inline bool gameExit_ = false, existExit_ = false, existExitPanel_ = false;
};

}  // namespace ss
