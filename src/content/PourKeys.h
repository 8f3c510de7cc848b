#pragma once
// Keys 1, 2 and 3 press and hold the pour buttons on screen: a key goes down on a button
// as a finger would (the press events, the squash, the sink) and lets it go on release.
// A button already held by the pointer is left to the pointer.
#include <array>

#include "platform/core/GameObject.h"
#include "platform/input/Key.h"

namespace ss {

class Button;

class PourKeys final : public Component {
  SS_COMPONENT(PourKeys)

 public:
  static constexpr int kKeys = 3;
  static constexpr std::array<Key, kKeys> kPourKeys = {Key::Digit1, Key::Digit2, Key::Digit3};

  std::array<Ref<Button>, kKeys> buttons;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  std::array<bool, kKeys> held_{};  // this key pressed its button and has not let go
};

}  // namespace ss
