/*
 * Starts a blob's fall, and on static contact ends it, resizes the blob, attaches it and starts
 * the timer that makes it static.
 */
#include "core/cream.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tweens.h"

namespace ss {

void cream::Start() {
  sc = gameObject()->GetComponent<SphereCollider>();
  rb = gameObject()->GetComponent<Rigidbody>();
  fallSeq = Tweens::NewSequence(gameObject());
  fallSeq.Append(Tweens::MoveY(transform(), 0.0f, fallSpeed));
}

void cream::OnTriggerEnter(Collider* other) {
  GameObject* touched = other->gameObject();
  if (!touched->CompareTag(kStaticTag)) return;
  // Stopped first, or the tween would go on pulling the stuck blob towards y 0.
  fallSeq.Kill();
  // A blob stopping at y 1 gets scale 1.5.
  float s = StickScale(transform().position().y);
  Ref<GameObject> stuckTo = touched;
  // Refs let the completion check that both objects still exist.
  Ref<cream> self = this;
  // Parented only once the scale is applied, keeping the world placement.
  Tweens::Scale(transform(), Vector3(s, s, s), 0.0f).OnComplete([self, stuckTo] {
    if (self && stuckTo) self->transform().SetParent(&stuckTo->transform(), true);
  });
  StartCoroutine(BecomeStatic());
}

Routine cream::BecomeStatic() {
  co_await WaitForSeconds(2);
  gameObject()->SetTag(kStaticTag);
}

}  // namespace ss
