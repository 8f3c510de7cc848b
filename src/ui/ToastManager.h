#pragma once
// Short messages that stack upward from an anchor and fade by themselves (the shop's
// "not enough gems"). One manager per scene; the newest toast sits one background height
// above the anchor and each older one a place higher, all moving up together whenever a
// toast is added. A toast lives 3 s.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class GameObject;
class ToastHandler;

class ToastManager final : public Component {
  SS_COMPONENT(ToastManager)

 public:
  // The scene's manager, set when it is created.
  static inline Ref<ToastManager> Instance;
  static ToastManager* GetInstance() { return Instance.get(); }

  // Set in the scene: the template of one toast (carrying a ToastHandler) and the anchor
  // the toasts are made under.
  Ref<GameObject> ToastPrefab;
  Ref<GameObject> Parent;
  // The live toasts, newest first: exactly those whose fade has not completed.
  std::vector<Ref<ToastHandler>> ToastList;
  // Reset at each new toast; neither drives anything.
  float Timer = 0;
  float Interval = 0;

  static constexpr float kStackMove = 0.2f;

  void CreatToast(const std::string& str);
  // Every live toast to its place in the stack over `speed` seconds.
  void ToastMove(float speed);

 protected:
  void Awake() override;
};

}  // namespace ss
