#pragma once
// Stand-in for an animation controller: named boolean parameters that scene code sets
// ("pickup", "pickupwow") and that the characters' motion reacts to through the
// callback. The motion itself is the scene's; this keeps the parameters and says when
// one changed or the animator was switched on.
#include <string>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/ui/UiEvent.h"

namespace ss {

class Animator final : public Component {
  SS_COMPONENT(Animator)

 public:
  // Fired when a parameter takes a new value.
  UiEvent<const std::string&, bool> onBoolChanged;
  // Fired every time the animator becomes enabled on an active object (plays its entry).
  UiEvent<> onEnabled;

  void SetBool(const std::string& name, bool value);
  // False for a parameter never set.
  bool GetBool(const std::string& name) const;

 protected:
  void OnEnable() override { onEnabled.Invoke(); }

 private:
  std::unordered_map<std::string, bool> bools_;
};

}  // namespace ss
