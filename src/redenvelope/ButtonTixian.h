#pragma once
// The withdrawal button the game places on its screens: full size while the red envelope
// is on, zero scale (unseen, unpressable) while it is off; a press opens the withdrawal
// window.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiEvent.h"

namespace ss::HongbaoStarter {

class ButtonTixian final : public Component {
  SS_COMPONENT(ButtonTixian)

 public:
  UiEvent<> onShowTixianWin;
  UiEvent<> onBackFromTixianWin;
  Vector3 initScale{1, 1, 1};

  void OnClickButton();

  // The first live withdrawal button of the scene, in the order they woke (null if none).
  static ButtonTixian* First();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static inline std::vector<Ref<ButtonTixian>> live_;
};

}  // namespace ss::HongbaoStarter
