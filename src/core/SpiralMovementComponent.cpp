/*
 * Each frame turns every live moveable about the axis, draws it inwards and lifts it, doing
 * nothing while either axis end is missing.
 */
#include "core/SpiralMovementComponent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ss {

void SpiralMovementComponent::Update() {
  GameObject* c = center.get();
  GameObject* top = axisTop.get();
  if (!c || !top) return;
  float dt = Time::deltaTime();
  Vector3 cp = c->transform().position();
  Vector3 axis = (top->transform().position() - cp).normalized();
  Quaternion turn = Quaternion::AngleAxis(rotationSpeed * dt, axis);
  for (auto& ref : moveables) {
    GameObject* m = ref.get();
    if (!m) continue;
    Vector3 p = m->transform().position();
    Vector3 b(cp.x, p.y, cp.z);
    Vector3 o = p - b;
    float d = o.magnitude();
    Vector3 turned = turn * o.normalized();
    // At distance 2, with inSpeed 0.5 and dt 0.1, the new distance is 1.95.
    m->transform().SetPosition(b + (d - dt * inSpeed) * turned + (upSpeed * dt) * axis);
  }
}

}  // namespace ss
