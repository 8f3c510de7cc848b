#pragma once
// The red envelope's developer panel: runs the check when it starts, and has buttons to
// reset the preference store, check again, open the withdrawal window and show sample
// floating messages.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {
class Button;
}

namespace ss::HongbaoStarter {

class Test final : public Component {
  SS_COMPONENT(Test)

 public:
  static inline int index = 0;
  Ref<Button> btnReset, btnCheck, btnTixian, btnTip;

  static const std::array<const char*, 3>& SampleTips();

  void OnClickButtonReset();
  void OnClickButtonCheck();
  void OnClickButtonTixian();
  void OnClickButtonTip();

 protected:
  void Start() override;
};

}  // namespace ss::HongbaoStarter
