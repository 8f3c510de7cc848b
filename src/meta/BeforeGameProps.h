#pragma once
// The before-level prop: on every fifth level, at the first pour, a locked epic cone is
// offered for this one level in exchange for the "dj_tpql" video. The game stands still
// (time scale 0) while the offer is open, so the panel's own motion and the video run on
// unscaled time. Nothing of the loan is saved: the equipped cone (`coneID`) never
// changes, the lent one is only shown, and the next load shows the equipped cone again.
#include <functional>

#include "platform/core/Object.h"

namespace ss {

class GameObject;
class gameManager;
class shopManager;

class BeforeGameProps {
 public:
  static constexpr int kEveryLevels = 5;
  static constexpr const char* kVideo = "dj_tpql";
  static constexpr float kPictureScale = 8;
  // How far the target studio sits from the counter along x.
  static constexpr float kStudioOffsetX = 200;

  explicit BeforeGameProps(gameManager& gm) : gm_(&gm) {}

  // Whether `level` is one the offer may be made on (5, 10, 15, …).
  static bool OfferLevel(int level) { return level > 0 && level % kEveryLevels == 0; }

  // At the first pour: offers a locked epic cone when the video is ready on an offer
  // level; stops the pour and pauses the game while the offer is open.
  void ShowPropPanel();
  // The use button: the video, then the lent cone shown and the game running again. A
  // video that does not succeed leaves the offer open and the game paused.
  void UseGameProp();
  // The close button: the offer put away, the game running on the equipped cone.
  void ExitGameProp();

  // How the scene shows and hides the offer (with its pop and fade); plain
  // activation when unset.
  std::function<void(GameObject*)> showPanel, hidePanel;
  // The shop that picks the cone (the scene's shop panel).
  Ref<shopManager> shop;

 private:
  static void Hide(gameManager& gm, const std::function<void(GameObject*)>& hide);
  Ref<gameManager> gm_;
};

}  // namespace ss
