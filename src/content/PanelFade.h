#pragma once
// A popup panel's way out: Close() fades the panel's opacity group out over 0.15 s and
// then hides it; showing it again starts opaque. (Its card pops in by itself, PopIn.)
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class PanelFade final : public Component {
  SS_COMPONENT(PanelFade)

 public:
  static constexpr float kCloseSeconds = 0.15f;
  // Fades on unscaled time: a panel closed while the game is paused still goes.
  bool unscaledTime = false;

  // Shows the panel (a no-op when it is already shown and not closing).
  void Open();
  void Close();
  bool closing() const { return closing_; }

 protected:
  void OnEnable() override;

 private:
  Tween fade_;
  bool closing_ = false;
};

}  // namespace ss
