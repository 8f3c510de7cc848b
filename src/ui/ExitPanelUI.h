#pragma once
// The exit confirmation panel, a copy of the resource "ExitPanel" made on the back key
// when the publisher has no exit dialog of its own. Its flags are static: they are shared
// by every copy and outlive the scene reloads of the levels.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class Button;
class GameObject;

class ExitPanelUI final : public Component {
  SS_COMPONENT(ExitPanelUI)

 public:
  // An exit panel exists now (true exactly while one does).
  static inline bool isExistExitPanel = false;
  // The publisher's own exit dialog was opened and no tap has followed yet.
  static inline bool isGameExit = false;
  // Set with isGameExit, cleared by the next tap.
  static inline bool isExistExit = false;
  // Kept for the scene's wiring; nothing reads it.
  static inline bool isExist = false;

  Ref<Button> btnYes, btnNo, btnClose;

  // Leaves the game: on Android the publisher closes the app; elsewhere (desktop, the
  // browser) there is no app to close, so the panel only goes.
  void Btn_Yes();
  // Both close the panel and bring the mini video back when the controller allows it.
  void Btn_No();
  void Btn_Close();

  // A copy of "ExitPanel" at the top of the screen; null (and an error line) when the
  // resource is missing. The caller has set isExistExitPanel.
  static GameObject* Open();

  // Whether "yes" closes the application on this platform.
  static bool QuitsTheApp();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Dismiss();
  bool listening_ = false;
  bool awake_ = false;
};

}  // namespace ss
