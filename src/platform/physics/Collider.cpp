/*
 * Registers a collider with the physics module while it is enabled and withdraws it when disabled.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace ss {

void Collider::OnEnable() { Engine::Get().module<Physics>().Add(this); }

void Collider::OnDisable() {
  // Looks the module up without requiring it, so disabling does nothing when no physics module is
  // found.
  if (auto* physics = Engine::Get().findModule<Physics>()) physics->Remove(this);
}

}  // namespace ss
