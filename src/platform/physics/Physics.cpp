/*
 * Keeps the list of enabled colliders and uses it for two jobs: reporting new trigger contacts
 * after each frame and finding the nearest collider on a ray. The contact pass compares this
 * frame's overlapping pairs with the sorted pairs of the last pass and reports only the new ones.
 * Detection finishes before the first callback, so callbacks may add or remove colliders without
 * disturbing it.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CallbackGuard.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Overlap.h"

namespace ss {

// Packs the index above the generation: index 3 with generation 7 gives 0x300000007. Ids that
// share an index but differ in generation therefore never look like the same contact.
std::uint64_t Physics::Key(const Collider* c) {
  ObjectId id = c->objectId();
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

void Physics::Add(Collider* c) {
  Ref<Collider> ref(c);
  // A repeated Add is ignored; a second entry would pair the other colliders with this one twice.
  if (std::find(colliders_.begin(), colliders_.end(), ref) == colliders_.end()) colliders_.push_back(ref);
}

void Physics::Remove(Collider* c) {
  Ref<Collider> ref(c);
  auto it = std::find(colliders_.begin(), colliders_.end(), ref);
  if (it != colliders_.end()) colliders_.erase(it);
}

void Physics::OnSceneUnloaded() {
  std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });
  // With the history gone, a pair that still overlaps is reported as new on the next pass.
  contacts_.clear();
}

void Physics::OnLateFrame() {
  live_.clear();
  for (auto& r : colliders_) {
    Collider* c = r.get();
    // Mesh colliders answer rays only and stay out of the contact pass.
    if (c && c->isActiveAndEnabled() && !c->destroyRequested() && c->shape() != ColliderShape::Mesh)
      live_.push_back(c);
  }
  next_.clear();
  enters_.clear();
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Collider* a = live_[i];
    for (std::size_t j = i + 1; j < live_.size(); ++j) {
      Collider* b = live_[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (a->gameObject() == b->gameObject()) continue;
      if (!overlap::Colliders(*a, *b)) continue;
      std::uint64_t ka = Key(a), kb = Key(b);
      // Ordering the two ids gives a pair the same key whichever collider comes first in the list.
      PairKey key{std::min(ka, kb), std::max(ka, kb)};
      next_.push_back(key);
      // A lasting overlap is reported once; a pair that parts for one pass and meets again is
      // reported again. The search needs contacts_ sorted, which the sort below provides for the
      // next pass.
      if (!std::binary_search(contacts_.begin(), contacts_.end(), key)) enters_.push_back({a, b});
    }
  }
  std::sort(next_.begin(), next_.end());
  // Swapped before the callbacks, so contactCount() already shows this pass to them, and both
  // buffers keep their capacity.
  contacts_.swap(next_);

  // Callbacks may move, disable or destroy anything, so each side is looked up again.
  for (std::size_t i = 0; i < enters_.size(); ++i) {
    Dispatch(enters_[i].a, enters_[i].b);
    Dispatch(enters_[i].b, enters_[i].a);
  }
  enters_.clear();
}

void Physics::Dispatch(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef) {
  Collider* self = selfRef.get();
  if (!self || !otherRef) return;
  GameObject* obj = self->gameObject();
  if (!obj || !obj->activeInHierarchy()) return;
  // As in mainstream engines, every component of the object hears the contact, also a
  // disabled one; components added by a callback hear the next contact.
  std::size_t n = obj->components().size();
  // n is fixed before the first call so that added components wait, while the size check inside
  // covers a list that has shrunk.
  for (std::size_t i = 0; i < n; ++i) {
    // A callback may destroy either side at once; look both up before every call.
    self = selfRef.get();
    Collider* other = otherRef.get();
    if (!self || !other) return;
    auto& comps = self->gameObject()->components();
    if (i >= comps.size()) return;
    Component* c = comps[i].get();
    if (c->destroyed_ || c->destroyRequested_) continue;
    Guarded("OnTriggerEnter", c, [c, other] { c->OnTriggerEnter(other); });
  }
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                      bool hitTriggers) {
  Engine* e = Engine::current();
  if (!e) return false;
  Physics* p = e->findModule<Physics>();
  // Normalising here makes t a world distance for Cast; a direction too short to normalise becomes
  // zero and Cast reports a miss.
  return p && p->Cast(origin, direction.normalized(), maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::Cast(Vector3 origin, Vector3 dir, float maxDistance, RaycastHit& hit, int layerMask,
                   bool hitTriggers) const {
  // The negated comparison also rejects a NaN distance, while infinity passes.
  if (dir == Vector3::zero() || !(maxDistance >= 0)) return false;
  // best shrinks with each accepted hit, and a hit at exactly maxDistance still counts.
  float best = maxDistance;
  bool found = false;
  for (auto& r : colliders_) {
    Collider* c = r.get();
    if (!c || !c->isActiveAndEnabled() || c->destroyRequested()) continue;
    if (c->isTrigger && !hitTriggers) continue;
    int layer = c->gameObject()->layer();
    // The range check comes first because shifting by a negative or too large amount is undefined.
    if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
    Vector3 normal;
    float t = -1;
    switch (c->shape()) {
      case ColliderShape::Sphere: t = overlap::RaySphere(origin, dir, c->worldSphere(), normal); break;
      case ColliderShape::Box: t = overlap::RayBox(origin, dir, c->worldBox(), normal); break;
      case ColliderShape::Mesh: t = static_cast<const MeshCollider*>(c)->RayDistance(origin, dir, normal); break;
    }
    if (t < 0 || t > best) continue;
    if (found && t == best) continue;  // equal distances: the earlier collider wins
    best = t;
    found = true;
    // hit is written only for an accepted collider, so after a miss it keeps the caller's old
    // values.
    hit.point = origin + dir * t;
    hit.normal = normal;
    hit.distance = t;
    hit.collider = c;
  }
  return found;
}

}  // namespace ss
