#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace ss {

class Rigidbody;
class SphereCollider;

// A cream blob that falls by a tween and sticks to whatever "static" object it touches;
// two seconds later it is static itself, so later blobs pile onto it. Blobs that stick
// higher are smaller, which tapers the pile.
class cream : public Component {
  SS_COMPONENT(cream)
 public:
  static constexpr const char* kStaticTag = "static";

  float fallSpeed = 1;  // duration of the fall, seconds
  Sequence fallSeq;
  Ref<SphereCollider> sc;
  Ref<Rigidbody> rb;

  // Scale of a blob that sticks at world height y: 1 at 3.75, 2 at −1.75, 0 at 9.25.
  static float StickScale(float y) { return (y - 3.75f) / -5.5f + 1.0f; }

 protected:
  void Start() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  Routine BecomeStatic();
};

}  // namespace ss
