/*
 * Hands out the ids behind Ref from one shared slot table. An object takes a slot when constructed
 * and gives it back in its destructor, and freed slots are reused under a new generation. During a
 * tree copy the active CopyScope supplies ids reserved beforehand, so references can be re-pointed
 * before their targets exist.
 */
#include "platform/core/Object.h"

namespace ss {
namespace {

using Slot = detail::RegistrySlot;

struct Registry {
  std::vector<Slot> slots{1};  // slot 0 is never used
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
  ObjectRegistry::CopyScope* copy = nullptr;
};

Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  auto* copy = ObjectRegistry::activeCopy();
  (void)copy;
  id_ = ObjectRegistry::Allocate(this);
}

Object::Object(const Object&) {
  auto* copy = ObjectRegistry::activeCopy();
  // Reserved ids are used up in construction order, so `order` must match the sequence in which
  // copies are made; once it runs out, a copy gets a fresh id.
  if (copy && copy->next < copy->order.size()) {
    id_ = copy->order[copy->next++];
    ObjectRegistry::Bind(id_, this);
  } else {
    id_ = ObjectRegistry::Allocate(this);
  }
}

Object::~Object() { ObjectRegistry::Release(id_); }

ObjectId ObjectRegistry::Reserve() {
  auto& r = R();
  std::uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.emplace_back();
    // Growing the vector can move its storage, so the pointer and count read by the inline Resolve
    // are refreshed here.
    detail::gRegistrySlots = r.slots.data();
    detail::gRegistrySlotCount = r.slots.size();
  }
  ++r.live;
  return {index, r.slots[index].generation};
}

void ObjectRegistry::Bind(ObjectId id, Object* object) { R().slots[id.index].object = object; }

ObjectId ObjectRegistry::Allocate(Object* object) {
  ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void ObjectRegistry::Release(ObjectId id) {
  auto& r = R();
  if (id.index == 0 || id.index >= r.slots.size()) return;
  Slot& s = r.slots[id.index];
  // Releasing {5, 1} leaves slot 5 at generation 2, so a second release of {5, 1} stops here.
  if (s.generation != id.generation) return;
  s.object = nullptr;
  // A new generation makes every old Ref to this slot read as gone.
  ++s.generation;
  r.free.push_back(id.index);
  --r.live;
}

std::size_t ObjectRegistry::LiveCount() { return R().live; }

ObjectRegistry::CopyScope* ObjectRegistry::activeCopy() { return R().copy; }
void ObjectRegistry::SetActiveCopy(CopyScope* scope) { R().copy = scope; }

ObjectId ObjectRegistry::Remap(ObjectId id) {
  auto* copy = R().copy;
  if (!copy || id.index == 0) return id;
  auto it = copy->remap.find(id.index);
  if (it == copy->remap.end()) return id;
  // Only ids of live originals are re-pointed (a stale id stays stale).
  return Resolve(id) ? it->second : id;
}

}  // namespace ss
