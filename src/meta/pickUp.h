#pragma once
// On a customer model: where its pickup clip closes the hand on the cone (the clip's
// event "pickup"), the controller hands the finished ice cream over.
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"

namespace ss {

class gameManager;

class pickUp final : public Component {
  SS_COMPONENT(pickUp)

 public:
  pickUp() = default;
  // A copy listens to its own animator once it starts.
  pickUp(const pickUp& other) : Component(other), gameManagerScript(other.gameManagerScript) {}

  static constexpr const char* kHandClosesEvent = "pickup";

  Ref<gameManager> gameManagerScript;

  void pickup();

 protected:
  void Start() override;

 private:
  Registration handCloses_;
};

}  // namespace ss
