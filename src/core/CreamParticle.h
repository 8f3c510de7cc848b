#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace ss {

class CreamDispenser;

// One drop of cream: falls straight down a fixed distance from the tap, trailing the
// circling tap more weakly the further it has fallen, then rests for the level.
class CreamParticle : public Component {
  SS_COMPONENT(CreamParticle)
 public:
  Ref<CreamDispenser> dispenser;
  float fallInitialSpeed = 0;
  // Subtracted from the speed every second: a positive value slows the fall.
  float fallAcceleration = 1;
  // −1 until the dispenser sets its landing distance.
  float maxDistance = -1;
  bool followDispenser = true;

  bool falling() const { return _fall; }
  float currentSpeed() const { return _currentSpeed; }
  float distanceCovered() const { return _distanceCovered; }
  Vector3 startPos() const { return _startPos; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Routine ReleaseTapAtEndOfFrame();

  float _currentSpeed = 0;
  float _distanceCovered = 0;
  bool _fall = true;
  Vector3 _startPos;
};

}  // namespace ss
