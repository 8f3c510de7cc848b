#include "core/CreamParticle.h"

#include "core/CreamDispenser.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ss {

void CreamParticle::Start() {
  _startPos = transform().position();
  _currentSpeed = fallInitialSpeed;
}

void CreamParticle::Update() {
  if (!_fall) {
    StopUpdates();  // a copy of a resting drop
    return;
  }
  float dt = Time::deltaTime();
  CreamDispenser* d = dispenser.get();
  if (followDispenser && d && d->allowRotation) {
    // Fresh drops turn with the tap, drops about to land hardly at all: the strand trails.
    float w = Mathf::Lerp(1.0f, 0.0f, maxDistance != 0 ? _distanceCovered / maxDistance : 1.0f);
    d->Orbit(&transform(), d->rotationSpeed * dt * w);
  }
  _currentSpeed -= fallAcceleration * dt;
  Vector3 move = Vector3::down() * (_currentSpeed * dt);
  transform().SetPosition(transform().position() + move);
  _distanceCovered += move.magnitude();

  if (maxDistance > 0 && _distanceCovered >= maxDistance) {
    // Rest exactly maxDistance below the start, whatever the speed profile did.
    Vector3 p = transform().position();
    transform().SetPosition({p.x, _startPos.y - maxDistance, p.z});
    _fall = false;
    StartCoroutine(ReleaseTapAtEndOfFrame());
  }
  if (maxDistance < 0) _fall = false;
  // Resting is for good: the drop leaves the update walk, so the thousands resting in the
  // cone cost the frame nothing while their positions stay readable.
  if (!_fall) StopUpdates();
}

Routine CreamParticle::ReleaseTapAtEndOfFrame() {
  co_await WaitForEndOfFrame();
  if (CreamDispenser* d = dispenser.get()) d->allowRotation = true;
}

}  // namespace ss
