/*
 * Moves a finger object back and forth between two poses. Start places it and turns the leg
 * lengths into speeds; Update steps towards the current end and flips dirClick on arrival.
 */
#include "redenvelope/FingerClick.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ss::HongbaoStarter {
namespace {

constexpr float kArrived = 0.00001f;

Vector2 MoveTowards(Vector2 from, Vector2 to, float maxStep) {
  const Vector2 d = to - from;
  const float left = d.magnitude();
  // Landing on the target prevents overshoot, and the zero test keeps the division below defined.
  if (left <= maxStep || left == 0) return to;
  return from + d * (maxStep / left);
}

Vector3 Planar(Vector2 v) { return {v.x, v.y, 0}; }

}  // namespace

void FingerClick::Start() {
  if (GameObject* f = fingerPoint.get()) {
    f->transform().SetLocalPosition(Planar(point0));
    f->transform().SetLocalScale(Planar(scale0));
  }
  dirClick = false;
  duration = 0;
  // Legs of any length take the same time.
  deltaDist = clickSpeed > 0 ? Vector2::Distance(point0, point1) / clickSpeed : 0;
  // A distance of 39 units with clickSpeed 0.5 gives 78 units a second; a clickSpeed of zero or
  // less gives speed 0 instead of dividing.
  deltaScale = clickSpeed > 0 ? Vector2::Distance(scale0, scale1) / clickSpeed : 0;
}

void FingerClick::Update() {
  GameObject* f = fingerPoint.get();
  if (!f) return;
  const Vector2 toPoint = dirClick ? point0 : point1;
  const Vector2 toScale = dirClick ? scale0 : scale1;
  const float dt = Time::unscaledDeltaTime();
  const Vector3 p = f->transform().localPosition();
  const Vector3 s = f->transform().localScale();
  const Vector2 at = MoveTowards({p.x, p.y}, toPoint, deltaDist * dt);
  const Vector2 size = MoveTowards({s.x, s.y}, toScale, deltaScale * dt);
  // Position alone decides arrival; the scale is then set to its exact end.
  if (Vector2::Distance(at, toPoint) < kArrived) {
    f->transform().SetLocalPosition(Planar(toPoint));
    f->transform().SetLocalScale(Planar(toScale));
    dirClick = !dirClick;
    return;
  }
  f->transform().SetLocalPosition(Planar(at));
  f->transform().SetLocalScale(Planar(size));
}

}  // namespace ss::HongbaoStarter
