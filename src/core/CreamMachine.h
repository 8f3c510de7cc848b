#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class CreamDispenser;

// Shapes the stack and ends the level: over each revolution of the tap it moves the arm
// radius by the difference between that revolution's stack radius and the next, and
// after count − 1 revolutions it stops the dispenser.
class CreamMachine : public Component {
  SS_COMPONENT(CreamMachine)
 public:
  Ref<CreamDispenser> dispenser;
  // The level's shape list itself (shared with the configuration, not copied).
  std::shared_ptr<std::vector<float>> stackRadii = std::make_shared<std::vector<float>>();
  bool _isExecuting = false;
  bool iceCreamCompleted = false;

  void Run() { _isExecuting = true; }
  void Stop() { _isExecuting = false; }

 protected:
  void Update() override;
};

}  // namespace ss
